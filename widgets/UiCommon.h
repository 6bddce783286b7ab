#pragma once
// What the widgets of the library share beyond drawing:
// - the themes switch (off by default; off is the plain drawing in full, on draws the themed
//   branches through the current QStyle);
// - CallGuarded, which keeps an exception from crossing the event loop and hands it to the
//   application's handler;
// - the one blink timer that every blinking status pane follows (TUiBlinkingControlsList);
// - the frame controller (TUiFrameController), which pushes one set of frame styles and colours
//   into every control attached to it, and TUiRegIniFile, the settings location it can name;
// - SetPublishedProperty: a setting given to a control through its property of that name, only
//   when it has one;
// - FormLoaded: what a control does once its form has set its stored properties.

#include <QEvent>
#include <QFont>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/UiGraphics.h"

class QWidget;

// ---- Themes ----

bool ThemesOn();
void SetThemesOn(bool on);

// ---- Exceptions at the event loop ----

// Runs fn; an exception it raises goes to the application's handler instead of the event loop.
void CallGuarded(const std::function<void()>& fn);
// The handler (the default one shows the exception's text in an error box). Returns the old one.
using TExceptionHandler = std::function<void(const std::exception_ptr&)>;
TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler);

// ---- A font with its colour ----

struct TUiFont {
  QFont Font;
  TColor Color = clWindowText;
  bool operator==(const TUiFont& other) const {
    return Font == other.Font && Color == other.Color;
  }
};
Q_DECLARE_METATYPE(TUiFont)

// ---- Blink timer ----

// Sent to each registered control on every tick: a control that blinks sets Result to 1.
inline const QEvent::Type CM_BLINKQUERY = QEvent::Type(QEvent::User + 1000);
// Then sent to each control that answered 1: Phase 1 shows the blink colour, 0 the normal one.
inline const QEvent::Type CM_BLINKPHASE = QEvent::Type(QEvent::User + 1001);

class TUiBlinkQueryEvent : public QEvent {
 public:
  TUiBlinkQueryEvent() : QEvent(CM_BLINKQUERY) {}
  int Result = 0;
};

class TUiBlinkPhaseEvent : public QEvent {
 public:
  explicit TUiBlinkPhaseEvent(int phase) : QEvent(CM_BLINKPHASE), Phase(phase) {}
  const int Phase;
};

// The registered controls (not owned) and one timer. Phase 1 lasts IntervalOff from creation,
// then the phases alternate: 0 for IntervalOff, 1 for IntervalOn.
class TUiBlinkingControlsList : public QObject {
  Q_OBJECT
 public:
  TUiBlinkingControlsList();

  void Add(QObject* control);
  void Remove(QObject* control);
  int Count() const { return int(FControls.size()); }
  int Phase() const { return FPhase; }
  quint16 IntervalOn() const { return FIntervalOn; }
  void SetIntervalOn(quint16 ms) { FIntervalOn = ms; }
  quint16 IntervalOff() const { return FIntervalOff; }
  void SetIntervalOff(quint16 ms) { FIntervalOff = ms; }
  // One tick of the timer: the next phase, then CM_BLINKQUERY to every control in list order and
  // CM_BLINKPHASE to those that blink.
  void Tick();
  int NextInterval() const { return FTimer.interval(); }

 private:
  QTimer FTimer;
  std::vector<QPointer<QObject>> FControls;
  int FPhase = 1;
  quint16 FIntervalOn = 500;
  quint16 FIntervalOff = 500;
};

// The global list (null while no status pane exists), creating it on request.
TUiBlinkingControlsList* BlinkingControlsList();
TUiBlinkingControlsList& EnsureBlinkingControlsList();
// Frees the global list when no control is registered any more.
void ReleaseBlinkListIfEmpty();

// ---- Published properties ----

// Writes value into the object's declared property `name` and answers true; answers false (and
// writes nothing) when the object declares no such writable property. A TColor goes to a QColor
// property as its RGB value, a TUiFont to a QFont property as its font.
bool SetPublishedProperty(QObject* object, const char* name, const QVariant& value);
inline QVariant ColorValue(TColor color) { return QVariant::fromValue<TColor>(color); }

// ---- Loading ----

// A control with work to do once its form has set the stored properties.
class IUiLoadable {
 public:
  virtual ~IUiLoadable() = default;
  virtual void Loaded() = 0;
};
// Runs Loaded on every control of the library below root (root included), parents first.
void FormLoaded(QObject* root);

// ---- Settings location ----

enum TUiPathType { ptIniFile, ptRegistry };
enum TUiRegKey {
  hkeyClassesRoot,
  hkeyCurrentUser,
  hkeyLocalMachine,
  hkeyUsers,
  hkeyPerformanceData,
  hkeyCurrentConfig,
  hkeyDynData
};

// Where settings would be kept. Nothing of the program reads or writes through it: it records the
// location and whether it has to be opened again after a change.
class TUiRegIniFile : public QObject {
  Q_OBJECT
 public:
  static constexpr quint32 kAllAccess = 0xF003F;
  using QObject::QObject;

  QString Path() const { return FPath; }
  void SetPath(const QString& path);
  TUiPathType PathType() const { return FPathType; }
  void SetPathType(TUiPathType type);
  TUiRegKey RegKey() const { return FRegKey; }
  void SetRegKey(TUiRegKey key);
  quint32 RegAccess() const { return FRegAccess; }
  void SetRegAccess(quint32 access);
  bool ReopenNeeded() const { return FReopen; }

 private:
  QString FPath;
  TUiPathType FPathType = ptIniFile;
  TUiRegKey FRegKey = hkeyCurrentUser;
  quint32 FRegAccess = kAllAccess;
  bool FReopen = true;
};

// ---- Controllers ----

// What the frame and group controllers share: the attached targets (not owned; the list exists
// only while one is attached), the update counter, and one setting applied to every target.
class TUiController : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  int TargetCount() const { return FTargets ? int(FTargets->size()) : 0; }
  bool HoldsList() const { return FTargets != nullptr; }
  void BeginUpdate() { ++FUpdateCount; }
  // Bringing the counter to 0 (or below) applies everything to every target.
  void EndUpdate();
  // After the form has set the stored properties: everything to every target.
  void Loaded() { ApplyToAll(0); }

 protected:
  // Adds the target once and applies everything to it / removes it.
  void Attach(QObject* target);
  void Detach(QObject* target);
  // Applies a change kind to every target, unless an update is under way or none is attached.
  void ApplyToAll(int kind);
  virtual void ApplyTo(QObject* target, int kind) = 0;
  template <typename T>
  void Change(T& field, const T& value, int kind) {
    if (field == value) return;
    field = value;
    ApplyToAll(kind);
  }

 private:
  int FUpdateCount = 0;
  std::unique_ptr<std::vector<QPointer<QObject>>> FTargets;
};

// ---- Frame controller ----

enum TFramingPreference { fpCustomFraming, fpXPThemes };

class TUiFrameController;

// A control that takes the frame controller's settings itself: it is only told that the
// controller changed and copies what it uses while FrameVisible is set.
class IUiFrameControllerNotify {
 public:
  virtual ~IUiFrameControllerNotify() = default;
  virtual void FrameControllerChanged(TUiFrameController* controller, int kind) = 0;
};

class TUiFrameController : public TUiController {
  Q_OBJECT
 public:
  // Change kinds; 0 applies everything.
  enum TChange {
    fcAll = 0,
    fcColor,
    fcFocusColor,
    fcDisabledColor,
    fcParentColor,
    fcFlatButtonColor,
    fcFlatButtons,
    fcFrameColor,
    fcFrameHotColor,
    fcFrameHotTrack,
    fcFrameHotStyle,
    fcFrameSides,
    fcFrameStyle,
    fcFrameVisible,
    fcFramingPreference
  };

  explicit TUiFrameController(QObject* owner = nullptr);

  // Adds the control once and applies everything to it / removes it.
  void AttachControl(QWidget* control);
  void DetachControl(QWidget* control);
  int ControlCount() const { return TargetCount(); }
  // Copies every setting from another controller as one change.
  void Assign(const TUiFrameController& source);

  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);
  TColor FlatButtonColor() const { return FFlatButtonColor; }
  void SetFlatButtonColor(TColor color);
  bool FlatButtons() const { return FFlatButtons; }
  void SetFlatButtons(bool flat);
  TColor DisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(TColor color);
  TColor FocusColor() const { return FFocusColor; }
  void SetFocusColor(TColor color);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor color);
  TColor FrameHotColor() const { return FFrameHotColor; }
  void SetFrameHotColor(TColor color);
  bool FrameHotTrack() const { return FFrameHotTrack; }
  void SetFrameHotTrack(bool hotTrack);
  TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
  void SetFrameHotStyle(TFrameStyle style);
  int FrameSides() const { return FFrameSides; }
  void SetFrameSides(int sides);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle style);
  bool FrameVisible() const { return FFrameVisible; }
  void SetFrameVisible(bool visible);
  TFramingPreference FramingPreference() const { return FFramingPreference; }
  void SetFramingPreference(TFramingPreference preference);
  TUiRegIniFile* RegIniFile() const { return FRegIniFile; }
  void SetRegIniFile(TUiRegIniFile* file) { FRegIniFile = file; }

 protected:
  void ApplyToControl(QWidget* control, int kind);
  void ApplyTo(QObject* target, int kind) override;

 private:
  TColor FColor = clWindow;
  bool FParentColor = false;
  TColor FFlatButtonColor = clBtnFace;
  bool FFlatButtons = true;
  TColor FDisabledColor = clBtnFace;
  TColor FFocusColor = clWindow;
  TColor FFrameColor = clBtnShadow;
  TColor FFrameHotColor = clBtnShadow;
  bool FFrameHotTrack = false;
  TFrameStyle FFrameHotStyle = fsFlatBold;
  int FFrameSides = sdAll;
  TFrameStyle FFrameStyle = fsFlat;
  bool FFrameVisible = false;
  TFramingPreference FFramingPreference = fpXPThemes;
  QPointer<TUiRegIniFile> FRegIniFile;
};

// The attachment point a control carries: attaching to a new controller detaches from the old
// one; the reference clears itself when the controller goes; the owner detaches on destruction.
class TUiFrameControllerLink {
 public:
  explicit TUiFrameControllerLink(QWidget* owner) : FOwner(owner) {}
  ~TUiFrameControllerLink() { Set(nullptr); }
  TUiFrameController* Get() const { return FController; }
  void Set(TUiFrameController* controller);

 private:
  QWidget* FOwner;
  QPointer<TUiFrameController> FController;
};
