#pragma once
// The machine serial number typed on the other-settings page: its check, and the print head type
// and voltage it tells, from which the model text of the printer is made.

#include <QString>
#include <optional>

struct MachineSerialCheck {
  bool ok = false;
  QString message;  // the one message shown when the serial is not well-formed
  // What the check found before it ended; a value it did not reach stays unset.
  std::optional<QString> headType;  // "TP24", "TP25", "TP33", "TP38" or "TP38H"
  std::optional<QString> voltage;   // "12V", "24V" or "H_24V"
};

MachineSerialCheck CheckMachineSerialText(const QString& serial);

// The model text the firmware update compares and writes: head type and voltage joined by "_",
// or without a separator when the voltage text has five characters ("TP38H_24V").
QString FirmwareModelText(const QString& headType, const QString& voltage);
// The model text the model write of the other-settings page uses: always joined by "_".
QString PlainModelText(const QString& headType, const QString& voltage);
