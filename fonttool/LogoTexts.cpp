#include "fonttool/LogoTexts.h"

namespace LogoTexts {

#define TESSARO_LOGO_TEXTS(X)                                                             \
  X(OpenLogoFirst, "DnLogoOpenFirst", "Please open logo,first!")                          \
  X(LogoFileMissing, "DnLogoFileMissing", "Logo file not exists!")                        \
  X(Connect, "DnLogoConnect", "Connect...")                                               \
  X(ConnectFail, "DnLogoConnectFail", "Connect...Fail!")                                  \
  X(Download, "DnLogoDownload", "Download...")                                            \
  X(DownloadFail, "DnLogoDownloadFail", "Download...Fail!")                               \
  X(Disconnect, "DnLogoDisconnect", "Disconnect...")                                      \
  X(DisconnectFail, "DnLogoDisconnectFail", "Disconnect...Fail!")                         \
  X(NetworkOk, "DnLogoNetworkOk", "Ok！")                                                 \
  X(Ok, "DnLogoOk", "Ok!")                                                                \
  X(BlockFail, "DnLogoBlockFail", "download logo fail")                                   \
  X(CheckALogo, "SetLogoCheckOne", "请在下载的logo前打勾。")                              \
  X(CheckALogoCaption, "SetLogoCheckOneCaption", "提示")                                  \
  X(DownloadSlots, "SetLogoDownload", "下载logo...")                                      \
  X(DownloadSlotsFail, "SetLogoDownloadFail", "下载logo...失败!")                          \
  X(OpenLogoConfig, "SetLogoOpenConfig", "打开LOGO文件")                                  \
  X(SaveLogoConfig, "SetLogoSaveConfig", "保存LOGO文件")                                  \
  X(LogoConfigFilter, "SetLogoConfigFilter", "LOGO config files(*.LGO)")                  \
  X(BitmapFilter, "LogoBitmapFilter", "Bitmaps (*.bmp)")                                  \
  X(SlotsNotSent, "SetLogoNotSent", "以下打勾的logo不会下载：")                           \
  X(SlotFileMissing, "SetLogoFileMissing", "%1：文件不存在：%2")                          \
  X(SlotFileUnreadable, "SetLogoFileUnreadable", "%1：不是可读的位图：%2（%3）")          \
  X(SlotLogoTooLarge, "SetLogoTooLarge", "%1：logo太大（%3块，最多256块）：%2")           \
  X(NothingToSend, "SetLogoNothingToSend", "没有可下载的logo。")                          \
  X(SlotNameNotStored, "SetLogoNameNotStored",                                            \
    "%1的文件名中有GBK无法保存的字符，SYSTEM.CFG未保存。")                                \
  X(FileNotWritten, "LogoFileNotWritten", "无法保存“%1”：%2")                          \
  X(FileOver8k, "LogoFileOver8k", "File sizes more than 8k!")                             \
  X(FileOver64k, "LogoFileOver64k", "File sizes more than 64k!")                          \
  X(PictureUnreadable, "LogoPictureUnreadable", "“%1”不是可读的位图：%2")

#define TESSARO_DEFINE_LOGO_TEXT(name, key, text) QString name = QStringLiteral(text);
TESSARO_LOGO_TEXTS(TESSARO_DEFINE_LOGO_TEXT)
#undef TESSARO_DEFINE_LOGO_TEXT

const std::vector<Entry>& Table() {
#define TESSARO_LOGO_TEXT_ENTRY(name, key, text) Entry{key, &name, text},
  static const std::vector<Entry> table = {TESSARO_LOGO_TEXTS(TESSARO_LOGO_TEXT_ENTRY)};
#undef TESSARO_LOGO_TEXT_ENTRY
  return table;
}

}  // namespace LogoTexts
