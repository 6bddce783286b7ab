// The socket layer's entry points under their stack names. This file includes no system header:
// several of the names ("socket", "send", "recv", ...) are C library functions with other types.
// Calls inside the module to the C library's functions of those names still reach the C library,
// because the program and its libraries come first when the module's own calls are bound.

#include <type_traits>

#include "bthstacks/BthStackNames.h"
#include "bthstacks/SocketLayer.h"

#define BTH_EXPORT __attribute__((visibility("default")))

namespace sl = bthstacks::sl;

extern "C" {
BTH_EXPORT int32_t WSAStartup(uint16_t v, BthWsaData* d) { return sl::WSAStartup(v, d); }
BTH_EXPORT int32_t WSACleanup(void) { return sl::WSACleanup(); }
BTH_EXPORT int32_t WSAGetLastError(void) { return sl::WSAGetLastError(); }
BTH_EXPORT int32_t WSASetEvent(BTH_EVENT e) { return sl::WSASetEvent(e); }
BTH_EXPORT int32_t WSALookupServiceBeginA(const BthQuerySet* q, uint32_t f, intptr_t* h) {
  return sl::WSALookupServiceBeginA(q, f, h);
}
BTH_EXPORT int32_t WSALookupServiceEnd(intptr_t h) { return sl::WSALookupServiceEnd(h); }
BTH_EXPORT int32_t WSALookupServiceNextA(intptr_t h, uint32_t f, uint32_t* n, BthQuerySet* r) {
  return sl::WSALookupServiceNextA(h, f, n, r);
}
BTH_EXPORT int32_t WSAAddressToStringA(const void* a, uint32_t n, const void* i, char* t, uint32_t* tn) {
  return sl::WSAAddressToStringA(a, n, i, t, tn);
}
BTH_EXPORT BTH_EVENT WSACreateEvent(void) { return sl::WSACreateEvent(); }
BTH_EXPORT int32_t WSACloseEvent(BTH_EVENT e) { return sl::WSACloseEvent(e); }
BTH_EXPORT int32_t WSAEventSelect(BTH_SOCKET s, BTH_EVENT e, int32_t m) { return sl::WSAEventSelect(s, e, m); }
BTH_EXPORT int32_t WSAEnumNetworkEvents(BTH_SOCKET s, BTH_EVENT e, BthNetworkEvents* n) {
  return sl::WSAEnumNetworkEvents(s, e, n);
}
BTH_EXPORT int32_t WSAStringToAddressA(const char* t, int32_t f, const void* i, void* a, int32_t* n) {
  return sl::WSAStringToAddressA(t, f, i, a, n);
}
BTH_EXPORT uint32_t WSAWaitForMultipleEvents(uint32_t c, const BTH_EVENT* e, int32_t all, uint32_t ms, int32_t al) {
  return sl::WSAWaitForMultipleEvents(c, e, all, ms, al);
}
BTH_EXPORT int32_t WSASetServiceA(const BthQuerySet* q, int32_t o, uint32_t f) { return sl::WSASetServiceA(q, o, f); }
BTH_EXPORT BTH_SOCKET socket(int32_t af, int32_t type, int32_t protocol) { return sl::socket(af, type, protocol); }
BTH_EXPORT int32_t closesocket(BTH_SOCKET s) { return sl::closesocket(s); }
BTH_EXPORT int32_t getsockopt(BTH_SOCKET s, int32_t l, int32_t n, void* v, int32_t* len) {
  return sl::getsockopt(s, l, n, v, len);
}
BTH_EXPORT int32_t setsockopt(BTH_SOCKET s, int32_t l, int32_t n, const void* v, int32_t len) {
  return sl::setsockopt(s, l, n, v, len);
}
BTH_EXPORT int32_t connect(BTH_SOCKET s, const void* a, int32_t n) { return sl::connect(s, a, n); }
BTH_EXPORT int32_t recv(BTH_SOCKET s, void* b, int32_t n, int32_t f) { return sl::recv(s, b, n, f); }
BTH_EXPORT int32_t send(BTH_SOCKET s, const void* b, int32_t n, int32_t f) { return sl::send(s, b, n, f); }
BTH_EXPORT int32_t bind(BTH_SOCKET s, const void* a, int32_t n) { return sl::bind(s, a, n); }
BTH_EXPORT int32_t listen(BTH_SOCKET s, int32_t b) { return sl::listen(s, b); }
BTH_EXPORT BTH_SOCKET accept(BTH_SOCKET s, void* a, int32_t* n) { return sl::accept(s, a, n); }
BTH_EXPORT int32_t getsockname(BTH_SOCKET s, void* a, int32_t* n) { return sl::getsockname(s, a, n); }
BTH_EXPORT int32_t getpeername(BTH_SOCKET s, void* a, int32_t* n) { return sl::getpeername(s, a, n); }
}

// Every export has exactly the type of its table entry.
#define BTH_CHECK_TYPE(name, type) static_assert(std::is_same_v<decltype(&::name), type>, #name);
BTH_SOCKET_ENTRIES(BTH_CHECK_TYPE)
#undef BTH_CHECK_TYPE
