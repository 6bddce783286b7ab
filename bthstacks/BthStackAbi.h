#ifndef TESSARO_BTHSTACKS_BTHSTACKABI_H
#define TESSARO_BTHSTACKS_BTHSTACKABI_H
/*
 * The calling interface of the Bluetooth stack modules: the records they exchange and the type of
 * every entry point, one group per module slot. The modules export the entry points as plain C
 * symbols under these names; the loader (bluetooth/BthAPI) binds them by name into one table per
 * slot, and the rest of the library calls a stack only through those tables.
 *
 * Only fixed-width C types: no system header, so the library above can include it. The entry
 * points are given as pointer types, not declarations, because several socket-layer names
 * ("socket", "send", ...) are also C library functions with other signatures.
 *
 * Booleans are int32_t (0 false). Strings are UTF-8 and NUL-terminated. A COM port that a stack
 * makes is known by its number and by the device path the module opened for it (a pty in the
 * simulated stack, an RFCOMM tty on a real one).
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Shared records ------------------------------------------------------------------------ */

/* A class identifier in its usual memory form: data1..data3 as numbers, data4 as written. */
typedef struct BthGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} BthGuid;

/* Where a stack posts its notices: the loader's or a component's message window. */
typedef struct BthNotifyTarget {
  void* context;
  /* Thread-safe; 0 when the window is gone. */
  int32_t (*post)(void* context, uint32_t message, intptr_t wparam, intptr_t lparam);
} BthNotifyTarget;

/* The entry points that no part of the library calls; they exist so that a stack binds whole. */
typedef int32_t (*BthUnusedFn)(void);

#define BTH_PATH_MAX 256
#define BTH_NAME_MAX 248

/* ---- Socket layer (slot "ws2_32.dll") ------------------------------------------------------ */

typedef intptr_t BTH_SOCKET;
#define BTH_INVALID_SOCKET ((BTH_SOCKET)-1)
#define BTH_SOCKET_ERROR (-1)
typedef intptr_t BTH_EVENT; /* 0 = none */

/* Address families, socket types and protocols understood by the socket layer. */
#define BTH_AF_IRDA 26
#define BTH_AF_BTH 32
#define BTH_SOCK_STREAM 1
#define BTH_BTHPROTO_RFCOMM 3
#define BTH_NS_BTH 16

/* Option levels and names. */
#define BTH_SOL_SOCKET 0xFFFF
#define BTH_SO_SNDBUF 0x1001
#define BTH_SO_RCVBUF 0x1002
#define BTH_SO_SNDTIMEO 0x1005
#define BTH_SO_RCVTIMEO 0x1006
#define BTH_SOL_RFCOMM 3
#define BTH_SO_BTH_AUTHENTICATE 0x80000001u
#define BTH_SO_BTH_ENCRYPT 2
#define BTH_SOL_IRLMP 255
#define BTH_IRLMP_ENUMDEVICES 16
#define BTH_IRLMP_9WIRE_MODE 22

/* Network events of WSAEventSelect / WSAEnumNetworkEvents. */
#define BTH_FD_READ 0x01
#define BTH_FD_WRITE 0x02
#define BTH_FD_CONNECT 0x10
#define BTH_FD_CLOSE 0x20
#define BTH_FD_CONNECT_BIT 4
#define BTH_FD_CLOSE_BIT 5
#define BTH_FD_MAX_EVENTS 10

/* Results of WSAWaitForMultipleEvents. */
#define BTH_WAIT_EVENT_0 0u
#define BTH_WAIT_TIMEOUT 0x102u
#define BTH_WAIT_FAILED 0xFFFFFFFFu
#define BTH_INFINITE 0xFFFFFFFFu

/* Error codes (WSAGetLastError and the Start-up result). */
#define BTH_WSAEINTR 10004
#define BTH_WSAEFAULT 10014
#define BTH_WSAEINVAL 10022
#define BTH_WSAEWOULDBLOCK 10035
#define BTH_WSAENOTSOCK 10038
#define BTH_WSAEPROTONOSUPPORT 10043
#define BTH_WSAEAFNOSUPPORT 10047
#define BTH_WSAECONNABORTED 10053
#define BTH_WSAECONNRESET 10054
#define BTH_WSAENOTCONN 10057
#define BTH_WSAETIMEDOUT 10060
#define BTH_WSAECONNREFUSED 10061
#define BTH_WSAEHOSTDOWN 10064
#define BTH_WSAVERNOTSUPPORTED 10092
#define BTH_WSANOTINITIALISED 10093
#define BTH_WSA_E_NO_MORE 10110
#define BTH_WSASERVICE_NOT_FOUND 10108
#define BTH_WSA_NOT_ENOUGH_MEMORY 8
#define BTH_WSA_INVALID_HANDLE 6
#define BTH_WSA_NOT_SUPPORTED 50

/* Control flags of WSALookupServiceBeginA / NextA. */
#define BTH_LUP_CONTAINERS 0x0002
#define BTH_LUP_RETURN_NAME 0x0010
#define BTH_LUP_RETURN_TYPE 0x0020
#define BTH_LUP_RETURN_COMMENT 0x0080
#define BTH_LUP_RETURN_ADDR 0x0100
#define BTH_LUP_RETURN_BLOB 0x0200
#define BTH_LUP_FLUSHCACHE 0x1000
#define BTH_LUP_RES_SERVICE 0x8000

typedef struct BthWsaData {
  uint16_t version;     /* the version in use, major in the low byte */
  uint16_t highVersion; /* the highest the layer supports */
  char description[64];
} BthWsaData;

/* Bluetooth socket address: device address (48 bits, zero-extended), class, RFCOMM channel. */
typedef struct BthSockAddr {
  uint16_t family; /* BTH_AF_BTH */
  uint64_t address;
  BthGuid serviceClass;
  uint32_t port; /* 0 or an RFCOMM channel 1..30 */
} BthSockAddr;

/* Infrared socket address. */
typedef struct BthIrdaSockAddr {
  uint16_t family; /* BTH_AF_IRDA */
  uint8_t deviceId[4];
  char serviceName[25];
} BthIrdaSockAddr;

/* One infrared device of IRLMP_ENUMDEVICES; the option value is a 32-bit count and up to
 * BTH_IRDA_MAX_DEVICES of these (29 bytes each, no padding). */
#define BTH_IRDA_MAX_DEVICES 10
#define BTH_IRDA_DEVICE_SIZE 29
#define BTH_IRDA_ENUM_BUFFER 298

typedef struct BthNetworkEvents {
  int32_t networkEvents;                 /* the BTH_FD_ bits that occurred */
  int32_t errorCode[BTH_FD_MAX_EVENTS];  /* per bit index */
} BthNetworkEvents;

/* Query and result of the service look-up. A result buffer starts with this record; its pointers
 * point into the same buffer behind it. */
typedef struct BthQuerySet {
  uint32_t size;                /* sizeof(BthQuerySet) */
  const char* serviceInstanceName;
  const BthGuid* serviceClassId;
  const char* comment;
  uint32_t nameSpace;           /* BTH_NS_BTH */
  const char* context;          /* device look-up: none; service look-up: the address text */
  const BthSockAddr* remoteAddress; /* result: the device's address */
  const uint8_t* blob;          /* result with LUP_RETURN_BLOB: one raw service record */
  uint32_t blobSize;
  uint32_t inquiryMs;           /* device look-up with LUP_FLUSHCACHE: how long to search, 0 = 10240 */
} BthQuerySet;

typedef int32_t (*Bth_WSAStartup_fn)(uint16_t versionRequested, BthWsaData* data);
typedef int32_t (*Bth_WSACleanup_fn)(void);
typedef int32_t (*Bth_WSAGetLastError_fn)(void);
typedef int32_t (*Bth_WSALookupServiceBeginA_fn)(const BthQuerySet* restrictions, uint32_t controlFlags,
                                                 intptr_t* lookup);
typedef int32_t (*Bth_WSALookupServiceEnd_fn)(intptr_t lookup);
/* bufferLength: in, the size of results; out, on BTH_WSAEFAULT, the size needed. */
typedef int32_t (*Bth_WSALookupServiceNextA_fn)(intptr_t lookup, uint32_t controlFlags,
                                                uint32_t* bufferLength, BthQuerySet* results);
/* "(XX:XX:XX:XX:XX:XX)", followed by ":channel" when the address has one. */
typedef int32_t (*Bth_WSAAddressToStringA_fn)(const void* address, uint32_t addressLength,
                                              const void* protocolInfo, char* text,
                                              uint32_t* textLength);
typedef BTH_EVENT (*Bth_WSACreateEvent_fn)(void);
typedef int32_t (*Bth_WSACloseEvent_fn)(BTH_EVENT event);
typedef int32_t (*Bth_WSASetEvent_fn)(BTH_EVENT event);
typedef int32_t (*Bth_WSAEventSelect_fn)(BTH_SOCKET s, BTH_EVENT event, int32_t networkEvents);
typedef int32_t (*Bth_WSAEnumNetworkEvents_fn)(BTH_SOCKET s, BTH_EVENT event, BthNetworkEvents* events);
/* Accepts "(XX:XX:XX:XX:XX:XX)" with an optional ":channel" for BTH_AF_BTH. */
typedef int32_t (*Bth_WSAStringToAddressA_fn)(const char* text, int32_t family, const void* protocolInfo,
                                              void* address, int32_t* addressLength);
typedef uint32_t (*Bth_WSAWaitForMultipleEvents_fn)(uint32_t count, const BTH_EVENT* events,
                                                    int32_t waitAll, uint32_t timeoutMs,
                                                    int32_t alertable);
typedef int32_t (*Bth_WSASetServiceA_fn)(const BthQuerySet* registration, int32_t operation, uint32_t flags);
typedef BTH_SOCKET (*Bth_socket_fn)(int32_t af, int32_t type, int32_t protocol);
typedef int32_t (*Bth_closesocket_fn)(BTH_SOCKET s);
typedef int32_t (*Bth_getsockopt_fn)(BTH_SOCKET s, int32_t level, int32_t name, void* value, int32_t* length);
typedef int32_t (*Bth_setsockopt_fn)(BTH_SOCKET s, int32_t level, int32_t name, const void* value,
                                     int32_t length);
typedef int32_t (*Bth_connect_fn)(BTH_SOCKET s, const void* address, int32_t length);
typedef int32_t (*Bth_recv_fn)(BTH_SOCKET s, void* buffer, int32_t length, int32_t flags);
typedef int32_t (*Bth_send_fn)(BTH_SOCKET s, const void* buffer, int32_t length, int32_t flags);
typedef int32_t (*Bth_bind_fn)(BTH_SOCKET s, const void* address, int32_t length);
typedef int32_t (*Bth_listen_fn)(BTH_SOCKET s, int32_t backlog);
typedef BTH_SOCKET (*Bth_accept_fn)(BTH_SOCKET s, void* address, int32_t* length);
typedef int32_t (*Bth_getsockname_fn)(BTH_SOCKET s, void* address, int32_t* length);
typedef int32_t (*Bth_getpeername_fn)(BTH_SOCKET s, void* address, int32_t* length);

/* ---- Microsoft stack (slots "irprops.cpl", "bthprops.cpl") --------------------------------- */

typedef intptr_t BTH_HANDLE; /* 0 = none; radio handles need no closing */

typedef struct BthFindRadioParams {
  uint32_t size;
} BthFindRadioParams;

typedef struct BthRadioInfo {
  uint32_t size;
  uint64_t address;
  char name[BTH_NAME_MAX];
  uint32_t classOfDevice;
  uint16_t subversion;
  uint16_t manufacturer;
} BthRadioInfo;

typedef struct BthDeviceInfo {
  uint32_t size;
  uint64_t address; /* in: the device to describe */
  uint32_t classOfDevice;
  int32_t connected;
  int32_t remembered;
  int32_t authenticated;
  int64_t lastSeen; /* seconds since 1970 UTC, 0 = not known */
  int64_t lastUsed;
  char name[BTH_NAME_MAX];
} BthDeviceInfo;

typedef BTH_HANDLE (*Bth_BluetoothFindFirstRadio_fn)(const BthFindRadioParams* params, BTH_HANDLE* radio);
typedef int32_t (*Bth_BluetoothFindNextRadio_fn)(BTH_HANDLE find, BTH_HANDLE* radio);
typedef int32_t (*Bth_BluetoothFindRadioClose_fn)(BTH_HANDLE find);
/* Answer 0 on success, else an error code (WSAGetLastError's codes). */
typedef uint32_t (*Bth_BluetoothGetRadioInfo_fn)(BTH_HANDLE radio, BthRadioInfo* info);
typedef uint32_t (*Bth_BluetoothGetDeviceInfo_fn)(BTH_HANDLE radio, BthDeviceInfo* info);
typedef uint32_t (*Bth_BluetoothRemoveDevice_fn)(const uint64_t* address);
typedef uint32_t (*Bth_BluetoothUpdateDeviceRecord_fn)(const BthDeviceInfo* info);
/* Pairs with the device; pin may be empty (the system's agent asks). */
typedef uint32_t (*Bth_BluetoothAuthenticateDevice_fn)(BTH_HANDLE radio, const BthDeviceInfo* info,
                                                      const char* pin);
typedef int32_t (*Bth_BluetoothIsDiscoverable_fn)(BTH_HANDLE radio);
typedef int32_t (*Bth_BluetoothIsConnectable_fn)(BTH_HANDLE radio);
typedef int32_t (*Bth_BluetoothEnableDiscovery_fn)(BTH_HANDLE radio, int32_t enabled);
typedef int32_t (*Bth_BluetoothEnableIncomingConnections_fn)(BTH_HANDLE radio, int32_t enabled);
/* BluetoothRegisterForAuthentication, BluetoothUnregisterAuthentication,
 * BluetoothSendAuthenticationResponse, BluetoothSetServiceState and
 * BluetoothSdpGetAttributeValue are BthUnusedFn. */

/* ---- BlueSoleil stack (slot "btfunc.dll") -------------------------------------------------- */

#define BTS_SUCCESS 1

typedef struct BtsLocalDeviceInfo {
  uint32_t size;
  uint8_t address[6]; /* byte 0 least significant */
  uint8_t classOfDevice[3];
  uint16_t manufacturer;
  uint16_t subversion;
  char name[64];
} BtsLocalDeviceInfo;

typedef struct BtsDeviceInfo {
  uint32_t size;
  uint8_t address[6];
  uint8_t classOfDevice[3];
  char name[64];
  int32_t paired;
} BtsDeviceInfo;

typedef struct BtsRemoteDeviceInfo {
  uint32_t size;
  uint8_t address[6]; /* in */
  uint8_t classOfDevice[3];
  char name[64];
  int32_t paired;
  int32_t connected;
} BtsRemoteDeviceInfo;

typedef struct BtsServiceInfo {
  uint32_t size;
  uint32_t serviceHandle;
  BthGuid serviceClass;
  char name[64];
  uint8_t channel;
} BtsServiceInfo;

typedef struct BtsSppExRequest {
  uint32_t size;
  uint8_t address[6];
  BthGuid serviceClass;
  uint8_t channel;
} BtsSppExRequest;

typedef struct BtsSppExAnswer {
  uint32_t size;
  uint32_t comPort;
  char devicePath[BTH_PATH_MAX];
} BtsSppExAnswer;

#define BTS_LOCAL_MASK_ALL 15
#define BTS_REMOTE_MASK_NAME 1
#define BTS_REMOTE_MASK_CONNECTED 64
#define BTS_INQUIRE_LIMITED 2
#define BTS_INQUIRE_GENERAL 3

typedef int32_t (*Bts_BT_InitializeLibrary_fn)(void);
typedef int32_t (*Bts_BT_IsBlueSoleilStarted_fn)(uint32_t seconds);
typedef uint32_t (*Bts_BT_StartBluetooth_fn)(void);
typedef int32_t (*Bts_BT_IsBluetoothReady_fn)(uint32_t seconds);
typedef void (*Bts_BT_UninitializeLibrary_fn)(void);
/* size: in, the bytes of list; out, the bytes filled (a multiple of sizeof(BtsDeviceInfo)). */
typedef uint32_t (*Bts_BT_InquireDevices_fn)(uint8_t mode, uint8_t lengthUnits, uint32_t* size,
                                            BtsDeviceInfo* list);
typedef uint32_t (*Bts_BT_GetRemoteDeviceInfo_fn)(uint32_t mask, BtsRemoteDeviceInfo* info);
typedef uint32_t (*Bts_BT_BrowseServices_fn)(const uint8_t address[6], int32_t refresh, uint32_t* size,
                                            BtsServiceInfo* list);
typedef uint32_t (*Bts_BT_GetLocalDeviceInfo_fn)(uint32_t mask, BtsLocalDeviceInfo* info);
typedef uint32_t (*Bts_BT_SetLocalDeviceInfo_fn)(uint32_t mask, const BtsLocalDeviceInfo* info);
typedef uint32_t (*Bts_BT_ConnectSPPExService_fn)(const BtsSppExRequest* request, BtsSppExAnswer* answer,
                                                 uint32_t* connection);
typedef uint32_t (*Bts_BT_DisconnectSPPExService_fn)(uint32_t connection);
typedef uint32_t (*Bts_BT_SearchSPPExServices_fn)(const uint8_t address[6], uint32_t* size,
                                                 BtsServiceInfo* list);
/* BT_PairDevice, BT_StartSPPExService, BT_StopSPPExService, BT_RegisterCallback,
 * BT_UnregisterCallback, BT_UnpairDevice, BT_ConnectService, BT_DisconnectService,
 * BT_SetRemoteDeviceInfo and BT_GetVersion are BthUnusedFn. */

/* ---- WidComm stack (slots "wbtapi.dll", probed only, and "bthwdthunk.dll") ----------------- */

#define WD_MAX_DEVICES 50
#define WD_MAX_SERVICES 50

typedef struct WdDeviceVersionInfo {
  uint8_t address[6];
  uint8_t hciVersion;
  uint16_t hciRevision;
  uint8_t lmpVersion;
  uint16_t manufacturer;
  uint16_t lmpSubversion;
} WdDeviceVersionInfo;

typedef struct WdDeviceEntry {
  uint8_t address[6];
  int32_t bonded;
  int32_t connected;
  uint8_t classOfDevice[3]; /* the stack's order: swapped against the others */
  char name[BTH_NAME_MAX];
} WdDeviceEntry;

typedef struct WdDeviceList {
  uint32_t count;
  WdDeviceEntry devices[WD_MAX_DEVICES];
} WdDeviceList;

typedef struct WdServiceEntry {
  BthGuid serviceClass;
  char name[100];
  uint8_t channel;
} WdServiceEntry;

typedef struct WdServiceList {
  uint32_t count;
  WdServiceEntry services[WD_MAX_SERVICES];
} WdServiceList;

typedef int32_t (*Wd_WD_IsDeviceReady_fn)(void);
typedef int32_t (*Wd_WD_IsStackServerUp_fn)(void);
typedef int32_t (*Wd_WD_GetLocalDeviceVersionInfo_fn)(WdDeviceVersionInfo* info);
typedef int32_t (*Wd_WD_GetLocalDeviceName_fn)(char name[BTH_NAME_MAX]);
typedef int32_t (*Wd_WD_SetLocalDeviceName_fn)(const char* name);
/* mode: -1 the stack's known devices, 0 a full inquiry. */
typedef int32_t (*Wd_WD_Inquiry_fn)(WdDeviceList* list, int32_t mode);
typedef int32_t (*Wd_WD_Discovery_fn)(const uint8_t address[6], WdServiceList* list);
typedef int32_t (*Wd_WD_CreateCOMPortAssociation_fn)(const uint8_t address[6], uint32_t class1,
                                                    uint32_t class2, uint32_t class3, uint32_t class4,
                                                    const char* serviceName, uint16_t security,
                                                    uint16_t shortClass, uint16_t* comPort,
                                                    char devicePath[BTH_PATH_MAX]);
typedef int32_t (*Wd_WD_RemoveCOMPortAssociation_fn)(uint16_t comPort);
/* 0 bonded, 3 already bonded, other values failures. */
typedef int32_t (*Wd_WD_Bond_fn)(const uint8_t address[6], const char* pin);
typedef int32_t (*Wd_WD_BondQuery_fn)(const uint8_t address[6]);
typedef int32_t (*Wd_WD_UnBond_fn)(const uint8_t address[6]);
typedef int32_t (*Wd_WD_IsRemoteDeviceConnected_fn)(const uint8_t address[6]);
typedef void (*Wd_WD_InitDLL_fn)(void);
typedef void (*Wd_WD_FreeDLL_fn)(void);
/* WD_OpenServer, WD_CloseServer, WD_Write, WD_GetRemoteAddr, WD_GetConnectionStats and
 * WD_GetVersion are BthUnusedFn. */

/* ---- Toshiba stack (slot "TosBtAPI.dll") --------------------------------------------------- */

typedef struct TosLocalInfo {
  uint8_t address[6]; /* most significant byte first */
  uint8_t hciVersion;
  uint16_t hciRevision;
  uint8_t lmpVersion;
  uint16_t manufacturer;
  uint16_t lmpSubversion;
  uint8_t reserved[18];
} TosLocalInfo;

typedef struct TosDeviceEntry {
  uint8_t address[6]; /* most significant byte first */
  uint32_t classOfDevice;
  char name[250];
} TosDeviceEntry;

typedef struct TosDeviceList {
  uint32_t count;
  TosDeviceEntry devices[1]; /* count entries */
} TosDeviceList;

typedef struct TosServiceEntry {
  char serviceClass[40]; /* "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" */
  uint8_t channel;
  char name[100];
  char comment[100];
} TosServiceEntry;

typedef struct TosServiceList {
  uint32_t count;
  TosServiceEntry services[1];
} TosServiceList;

typedef struct TosCommInfo {
  char portName[6]; /* "COMn", blank-padded, not terminated */
  char devicePath[BTH_PATH_MAX];
} TosCommInfo;

typedef struct TosCommInfoList {
  uint32_t entrySize; /* set by the caller to sizeof(TosCommInfo) */
  uint32_t count;
  TosCommInfo ports[32];
} TosCommInfoList;

#define TOS_SEARCH_DONE 0x600000
#define TOS_SEARCH_FAILED 0x6000FF
#define TOS_CONNECT_DONE 0x800200
#define TOS_CONNECT_FAILED 0x8002FF

typedef int32_t (*Tos_BtOpenAPI_fn)(const BthNotifyTarget* window, const char* applicationName,
                                    int32_t* status);
typedef int32_t (*Tos_BtCloseAPI_fn)(int32_t* status);
typedef int32_t (*Tos_BtExecBtMng_fn)(int32_t* status);
typedef int32_t (*Tos_BtGetLocalInfo2_fn)(TosLocalInfo* info, int32_t* status);
typedef int32_t (*Tos_BtGetLocalDeviceName_fn)(char name[250], int32_t* status);
typedef int32_t (*Tos_BtSetLocalDeviceName_fn)(const char* name, int32_t* status);
typedef int32_t (*Tos_BtGetClassOfDevice_fn)(uint32_t* classOfDevice, int32_t* status);
typedef void (*Tos_BtMemFree_fn)(void* memory);
typedef void* (*Tos_BtMemAlloc_fn)(uint32_t size, uint32_t flags);
typedef int32_t (*Tos_BtGetRemoteDeviceList2_fn)(TosDeviceList** list, int32_t* status);
/* Posts message with TOS_SEARCH_DONE or TOS_SEARCH_FAILED when the search ends. */
typedef int32_t (*Tos_BtDiscoverRemoteDevice2_fn)(TosDeviceList** list, int32_t* status,
                                                  const BthNotifyTarget* window, uint32_t message);
/* quick: the stack's stored records; otherwise a search of the device (posting message). */
typedef int32_t (*Tos_BtServiceSearchAttribute2_fn)(const uint8_t address[6], TosServiceList** list,
                                                    int32_t* status, const BthNotifyTarget* window,
                                                    uint32_t message);
typedef int32_t (*Tos_BtServiceSearchAttributeSDDB2_fn)(const uint8_t address[6], TosServiceList** list,
                                                        int32_t* status);
typedef int32_t (*Tos_BtGetCOMMInfoList2_fn)(TosCommInfoList* list, int32_t* status);
typedef int32_t (*Tos_BtCreateCOMM_fn)(const char* portName, int32_t* status);
typedef int32_t (*Tos_BtDestroyCOMM_fn)(const char* portName, int32_t* status);
/* Posts message with TOS_CONNECT_DONE or TOS_CONNECT_FAILED and lparam = eventContext. */
typedef int32_t (*Tos_BtConnectCOMM2_fn)(const char* portName, const uint8_t address[6], uint8_t channel,
                                         int32_t mode, int32_t* connected, int32_t security,
                                         int32_t* status, const BthNotifyTarget* window,
                                         uint32_t message, intptr_t eventContext,
                                         char devicePath[BTH_PATH_MAX]);
typedef int32_t (*Tos_BtDisconnectCOMM_fn)(const char* portName, int32_t* status);
/* BtGetDiscoverabilityMode, BtGetConnectabilityMode, BtRemoveRemoteDevice, BtConnectSDP,
 * BtDisconnectSDP, BtMakeServiceSearchPattern2, BtMakeAttributeIDList2,
 * BtAnalyzeServiceAttributeLists2, BtFreePBTANALYZEDATTRLIST2, BtAnalyzeProtocolParameter2,
 * BtRefreshSDDB2, BtGetConnectionHandle, BtGetLinkQuality, BtAssignSCN and BtFreeSCN are
 * BthUnusedFn: the module does the SDP connection, pattern and analysis inside
 * BtServiceSearchAttribute2 and hands back analysed records. */

/* ---- Handheld sync (slot "RAPI.DLL") ------------------------------------------------------- */

typedef int32_t (*Rapi_CeRapiUninit_fn)(void);
/* All other entry points are BthUnusedFn. */

#ifdef __cplusplus
}
#endif

#endif /* TESSARO_BTHSTACKS_BTHSTACKABI_H */
