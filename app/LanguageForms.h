#pragma once
// The forms of the program, created as at start-up (with the font editor the font page makes),
// for writing and checking the language files against every caption and hint they hold.

#include <QList>
#include <memory>

class QWidget;
class TMainForm;
class TProgressForm;
class TSetLogoDlg;
class TfrmDnLogo;
class TfrmCreate;
class TFrmProperty;

class TLanguageForms {
 public:
  TLanguageForms();
  ~TLanguageForms();
  TLanguageForms(const TLanguageForms&) = delete;
  TLanguageForms& operator=(const TLanguageForms&) = delete;

  // Every form that exists now, main window first (Defs::LanguageForms()).
  QList<QWidget*> Forms() const;

 private:
  std::unique_ptr<TMainForm> FMainForm;
  std::unique_ptr<TProgressForm> FProgressForm;
  std::unique_ptr<TSetLogoDlg> FSetLogoDlg;
  // Made by the logo page when it is opened; here for its texts.
  std::unique_ptr<TfrmDnLogo> FDnLogo;
  std::unique_ptr<TfrmCreate> FCreateForm;
  std::unique_ptr<TFrmProperty> FPropertyForm;
};
