#pragma once
// The logo slot dialog: sixteen named slots, each a bitmap file with a browse button and a check
// mark, kept in "SYSTEM.CFG" in the program folder and in "*.LGO" files. Slots 4 to 16 show only
// in the expanded layout (Ctrl+Alt+F3 switches). Created once at program start.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

#include "fonttool/LogoSettings.h"

namespace Ui {
class SetLogoDlg;
}

class QCheckBox;
class QLineEdit;
class QToolButton;

class TSetLogoDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSetLogoDlg(QWidget* parent = nullptr);
  ~TSetLogoDlg() override;

  // Loads "SYSTEM.CFG" from the program folder, shows the dialog modally, and on OK saves
  // "SYSTEM.CFG" and returns true.
  bool ExecuteLogoDialog(const QString& programFolder);

  void LoadLogoSettings(const QString& fileName);
  // False when the file could not be written (the reason has been shown).
  bool SaveLogoSettings(const QString& fileName);

  // The slots as the edits and check boxes hold them, and back.
  TLogoSettings Settings() const;
  void SetSettings(const TLogoSettings& settings);
  // The caption of slot 1..16 as shown.
  QString SlotCaption(int slot) const;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool expanded);

  // ---- Handlers
  void BitBtn1Click(int slot);
  void LoadBtnClick();
  void SaveBtnClick();
  // Ctrl+Alt+F3 switches the layout; true when the key was used.
  bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
  // OK closes the dialog only while at least one slot is checked.
  bool FormCloseQuery();

  QLineEdit* Edit(int slot) const { return FEdits[std::size_t(slot - 1)]; }
  QCheckBox* BorCheck(int slot) const { return FChecks[std::size_t(slot - 1)]; }
  QToolButton* BitBtn(int slot) const { return FBrowse[std::size_t(slot - 1)]; }
  Ui::SetLogoDlg* ui = nullptr;

  // Dialog heights of the two layouts (at least what the controls need).
  static constexpr int kCompactHeight = 108;
  static constexpr int kExpandedHeight = 278;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  std::array<QLineEdit*, kLogoSlotCount> FEdits{};
  std::array<QCheckBox*, kLogoSlotCount> FChecks{};
  std::array<QToolButton*, kLogoSlotCount> FBrowse{};
  bool FExpanded = false;
};

// The one slot dialog of the program (the first one created).
extern TSetLogoDlg* SetLogoDlg;
