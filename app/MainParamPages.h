#pragma once
// Pieces shared by the files of the parameter and Wi-Fi pages (MainParams.cpp, MainWifi.cpp,
// MainParamFile.cpp): the pages as values and back, found by the controls' names.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/ParamBlocks.h"

namespace Ui {
class WifiPage;
}

// Shows the notebook page of the key editor for a key type (0 None, 1 WEP, 2 pass phrase, any
// other the pre-calculated key) and changes nothing else.
void ShowWifiKeyEditor(Ui::WifiPage& page, int keyType);

// Enables the channel boxes the chosen regulatory domain allows and disables the others; their
// check marks stay.
void EnableWifiChannels(Ui::WifiPage& page);

// The text of a failed check of the blocks' inputs: its own text, and the field named by its
// caption where the check leaves the wording to the form.
QString CheckMessage(const app::ParamCheckResult& check, const QWidget& form);

// The parameter and Wi-Fi pages of the main window as the parameter operations see them.
class TParamPages {
 public:
  TParamPages(QWidget& form, Ui::WifiPage& wifi) : form_(form), wifi_(wifi) {}

  // The controls as values, and back (no change handler runs). One table of (control, value)
  // serves both ways.
  app::ParamPageValues Read() const;
  void Write(const app::ParamPageValues& values) const;
  app::WifiPageValues ReadWifi() const;
  // Also enables the channel boxes of the domain written.
  void WriteWifi(const app::WifiPageValues& values) const;

  template <typename T>
  T* Control(const char* name) const {
    return form_.findChild<T*>(QString::fromLatin1(name));
  }
  // Shows the page that holds the control, then gives it the focus.
  void Focus(const QString& name) const;
  const QWidget& Form() const { return form_; }
  // The items of the code page list.
  QStringList CodePageItems() const;
  void ShowKeyEditor(int keyType) const { ShowWifiKeyEditor(wifi_, keyType); }

 private:
  QWidget& form_;
  Ui::WifiPage& wifi_;
};
