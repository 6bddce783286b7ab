#pragma once
// The font format dialog ("参数设定"): the editor's glyph size and page start, and the page's cell
// gaps and magnification. The editor fills it from its state, shows it modally and applies it on
// OK; the file format group is hidden, and OK always sets the plain file format.

#include <QDialog>

#include "fonttool/FontSettings.h"

namespace Ui {
class FrmProperty;
}

class TFrmProperty : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmProperty(QWidget* parent = nullptr);
  ~TFrmProperty() override;

  // The up-downs and the hidden format controls from the editor's settings, and back: W, H and
  // S, the gaps and the scale; the format keys all become 0 (plain files).
  void LoadSettings(const TFontSettings& settings);
  void StoreSettings(TFontSettings& settings) const;

  // FormShow: the texts stay as the language file set them.
  void setlanguage() {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Ui::FrmProperty* ui;
};

// The dialog made at program start (nullptr until then, and in tests that make none).
extern TFrmProperty* FrmProperty;
