#pragma once
// What the serial port component (TComm) and the USB printer-class link (TUSBComm) share about
// their reader and writer threads: starting them with the component's errors, and handing the
// threads' messages to the component's events on the GUI thread.

#include <QString>
#include <cstdint>
#include <exception>

#include "link/SerialComm.h"
#include "platform/FdPortThreads.h"
#include "platform/MessageWindow.h"

// Raises the component's error for threads that did not start, after closing the port.
template <typename Port>
void RequirePortThreads(platform::FdPortThreads::StartResult result, Port& port,
                        const QString& eventError) {
  using Result = platform::FdPortThreads::StartResult;
  switch (result) {
    case Result::Ok:
    case Result::AlreadyRunning: return;
    case Result::NoEvent: port.Close(); throw ECommsError(eventError);
    case Result::NoReader: port.Close(); throw ECommsError(TComm::kErrReadThread);
    case Result::NoWriter: port.Close(); throw ECommsError(TComm::kErrWriteThread);
  }
}

// Delivers one message of the running session to the component's events; what a closed session
// left in the queue is dropped. A component without hang-up or modem events ignores those.
template <typename Component>
void DispatchPortMessage(Component& component, const platform::FdPortThreads& threads,
                         const platform::PostedMessage& m, const char* name) {
  using Threads = platform::FdPortThreads;
  if (!component.IsOpen() || m.wparam != threads.Session()) return;
  try {
    switch (m.number) {
      case Threads::kMsgReceiveData:
        if (component.OnReceiveData && m.data.size() > 1)
          component.OnReceiveData(&component, m.data.data(), static_cast<std::uint16_t>(m.data.size() - 1));
        break;
      case Threads::kMsgReceiveError:
        if (component.OnReceiveError) component.OnReceiveError(&component, static_cast<std::uint32_t>(m.lparam));
        break;
      case Threads::kMsgRequestHangup:
        if constexpr (requires { component.OnRequestHangup; }) {
          if (component.OnRequestHangup) component.OnRequestHangup(&component);
        }
        break;
      case Threads::kMsgModemState:
        if constexpr (requires { component.OnModemStateChange; }) {
          if (component.OnModemStateChange)
            component.OnModemStateChange(&component, static_cast<std::uint32_t>(m.lparam));
        }
        break;
      case Threads::kMsgSendEmpty:
        // A block queued after the writer found its queue empty makes this report stale; the
        // writer reports again once that block is out.
        if (threads.SendEmpty() && component.OnSendDataEmpty) component.OnSendDataEmpty(&component);
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    // Never let an exception travel through the event loop.
    qWarning("%s: event handler failed: %s", name, e.what());
  }
}
