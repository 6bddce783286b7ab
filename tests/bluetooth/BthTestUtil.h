#pragma once
// Helpers shared by the Bluetooth tests.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bluetooth/BthAPI.h"

// The message of the EBthError that call raises, or "<nothing raised>".
inline QString Raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const EBthError& error) {
    return error.Message();
  }
  return QStringLiteral("<nothing raised>");
}

// The devices a look-up through the bound socket layer finds: address and name, in its order.
inline std::vector<std::pair<std::uint64_t, std::string>> LookUpDevices(std::uint32_t flags,
                                                                        std::uint32_t inquiryMs = 50) {
  BthQuerySet query{};
  query.size = sizeof(query);
  query.nameSpace = BTH_NS_BTH;
  query.inquiryMs = inquiryMs;
  intptr_t lookup = 0;
  std::vector<std::pair<std::uint64_t, std::string>> found;
  if (BthSocket.WSALookupServiceBeginA(&query, flags, &lookup) != 0) {
    ADD_FAILURE() << "look-up refused: " << BthSocket.WSAGetLastError();
    return found;
  }
  std::vector<std::uint8_t> buffer(4097);
  for (;;) {
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    auto* result = reinterpret_cast<BthQuerySet*>(buffer.data());
    if (BthSocket.WSALookupServiceNextA(lookup, flags, &length, result) != 0) break;
    EXPECT_NE(result->remoteAddress, nullptr);
    if (result->remoteAddress == nullptr) break;
    found.emplace_back(result->remoteAddress->address, result->serviceInstanceName);
  }
  EXPECT_EQ(BthSocket.WSAGetLastError(), BTH_WSA_E_NO_MORE);
  EXPECT_EQ(BthSocket.WSALookupServiceEnd(lookup), 0);
  return found;
}

// Texts print as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
