#pragma once
// The messages of the logo download form and the logo slot dialog. Their built-in values are the
// forms' own texts; the main window's language loader refills them from section "String" of the
// language file with the other messages (the keys below, in this order).

#include <QString>
#include <vector>

namespace LogoTexts {

// ---- Logo download form
extern QString OpenLogoFirst;      // no bitmap chosen yet
extern QString LogoFileMissing;    // the chosen bitmap is gone
extern QString Connect;
extern QString ConnectFail;
extern QString Download;
extern QString DownloadFail;
extern QString Disconnect;
extern QString DisconnectFail;
extern QString NetworkOk;          // the network download succeeded
extern QString Ok;                 // the serial or USB download succeeded
extern QString BlockFail;          // status bar after a failed block on serial or USB
// ---- Logo slot dialog and slot download
extern QString CheckALogo;         // OK with no slot checked
extern QString CheckALogoCaption;
extern QString DownloadSlots;      // progress status of the slot download
extern QString DownloadSlotsFail;
extern QString OpenLogoConfig;     // title of the .LGO open dialog
extern QString SaveLogoConfig;     // title of the .LGO save dialog
extern QString LogoConfigFilter;
extern QString BitmapFilter;
extern QString SlotsNotSent;       // heading of the list of checked slots that are not sent
extern QString SlotFileMissing;    // %1 slot caption, %2 file name
extern QString SlotFileUnreadable; // %1 slot caption, %2 file name, %3 reason
extern QString SlotLogoTooLarge;   // %1 slot caption, %2 file name, %3 blocks
extern QString NothingToSend;      // every checked slot was refused
extern QString SlotNameNotStored;  // %1 the slot captions whose file names GBK cannot hold
extern QString FileNotWritten; // %1 file name, %2 reason
// ---- Logo page of the main window
extern QString FileOver8k;         // the saved bitmap is too large for the column format
extern QString FileOver64k;        // and for the row format
extern QString PictureUnreadable;  // %1 file name, %2 reason

struct Entry {
  const char* key;
  QString* text;
  const char* builtIn;  // UTF-8
};
// The messages in file order.
const std::vector<Entry>& Table();

}  // namespace LogoTexts
