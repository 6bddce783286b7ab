#pragma once
// What each stack answers about radios, devices and services, turned into the library's value
// classes. Plain functions: no window, no state, callable from any thread (the discovery
// components call them on the GUI thread for a blocking search, their workers on their own).
// Failures raise EBthError.

#include <QString>
#include <memory>

#include "bluetooth/BthClasses.h"

// The radios of every stack found, stack by stack: BlueSoleil, WidComm, Microsoft, Toshiba.
TBthBluetoothRadios BthEnumRadios();

// The devices the radio's stack finds (quick: those it knows without a new inquiry), each with
// a copy of the radio and, with services, its services.
TBthBluetoothDevices BthSearchDevices(const TBthBluetoothRadio& radio, bool quick, bool withServices);

// The services of the device with the address text; none for a stack number the library does
// not know, or when the stack finds no service list.
std::unique_ptr<TBthBluetoothServices> BthEnumServices(const QString& addressText, bool quick,
                                                       const TBthBluetoothRadio& radio);

// The infrared devices in range (at most 10).
TBthIrDADevices BthSearchIrDADevices();

// The local serial ports (RFCOMM ttys included), numbered 1, 2, ... in the platform's order.
TBthCOMPorts BthEnumCOMPorts();
// The device path of the port with that number; empty when there is none.
QString BthCOMPortPath(std::uint32_t number);
// For tests: the tty folder of sysfs and the device folder the port list reads (empty: the
// program's own).
void BthSetCOMPortRootsForTest(const QString& sysRoot, const QString& devRoot);

// Raises the BlueSoleil status text of a status other than success.
[[noreturn]] void BthRaiseBlueSoleil(std::uint32_t status);
