#pragma once
// What the font editor needs of the main window: its font library download, which sends the
// combined font image "zk16.hex" from the program folder to the printer over the window's
// framed link. The main window implements this.

class TFontDownloadHost {
 public:
  virtual ~TFontDownloadHost() = default;
  // The argument has no effect (both callers pass -1).
  virtual void DownloadFontLibrary(int unused) = 0;
};
