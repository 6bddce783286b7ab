#pragma once
// The font generator dialog ("创建新的字体文件"): draws every character of a code range with a font
// installed on the computer and packs each drawing into one glyph of the editor's size. The
// editor fills it from "font.ini", shows it modally and on OK takes Result() as its new document.
//
// While a run goes, OK is disabled and Cancel (or closing the dialog) stops it; a stopped run,
// like a cancelled text file dialog, ends the dialog as Cancel with nothing generated.

#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QString>

#include "fonttool/FontSettings.h"

class QPainter;

namespace Ui {
class frmCreate;
}

class TfrmCreate : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCreate(QWidget* parent = nullptr);
  ~TfrmCreate() override;

  // The font of the font dialog (FontDialog1).
  QFont DialogFont() const { return FDialogFont; }
  void SetDialogFont(const QFont& font);
  // The editor's glyph size, which a run packs into.
  void SetGlyphSize(int w, int h);
  // The choices kept in "font.ini": font width and height, weight, picture size, the picture
  // check box. Storing takes 400 for a weight and 72 for a picture size that is not a number.
  void LoadChoices(const TFontSettings& settings);
  void StoreChoices(TFontSettings& settings) const;

  // The glyphs of the last run.
  const QByteArray& Result() const { return FResult; }
  bool Running() const { return FRunning; }
  // The character the sample box shows.
  QString CharText() const { return FCharText; }
  // The folder the code list file of a run goes into (the program folder).
  void SetListFolder(const QString& folder) { FListFolder = folder; }
  // The code list file of a range: "aaa" + the range's number + ".txt".
  static QString ListFileName(int range);

  void UpdateFont();
  void edWidthChange();
  void edHeightChange();
  void edBlackChange();
  void butFontClick();
  void comboCharChange();
  void butOKClick();
  // One run over the chosen range; false when it was cancelled (its text file dialog, or the
  // Cancel button while it runs), leaving Result() as it was.
  bool GenerateFont();

 public slots:
  void reject() override;

 private:
  void PaintBox2Paint(QPainter& canvas);
  bool DoubleByte() const;

  Ui::frmCreate* ui;
  QFont FDialogFont;
  QFont FFont;  // the font the sample box and a run draw with
  QString FCharText = QStringLiteral("H");
  QByteArray FResult;
  QString FListFolder;
  int FGlyphW = 12, FGlyphH = 24;  // the editor's glyph size
  bool FRunning = false;
  bool FStop = false;
};

// The dialog made at program start (nullptr until then, and in tests that make none).
extern TfrmCreate* frmCreate;
