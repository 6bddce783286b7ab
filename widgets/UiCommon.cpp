#include "widgets/UiCommon.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QWidget>
#include <algorithm>

#include "platform/Prompts.h"

// ---- Themes ----

namespace {
bool& ThemesSwitch() {
  static bool on = false;
  return on;
}

void ShowException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    platform::ShowError(QStringLiteral("Unknown error"));
  }
}

TExceptionHandler& ExceptionHandler() {
  static TExceptionHandler handler = ShowException;
  return handler;
}
}  // namespace

bool ThemesOn() { return ThemesSwitch(); }
void SetThemesOn(bool on) { ThemesSwitch() = on; }

// ---- Exceptions at the event loop ----

void CallGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // The handler itself must not throw into the event loop either.
    try {
      if (ExceptionHandler()) ExceptionHandler()(error);
    } catch (...) {
    }
  }
}

TExceptionHandler SetApplicationExceptionHandler(TExceptionHandler handler) {
  TExceptionHandler previous = std::move(ExceptionHandler());
  ExceptionHandler() = handler ? std::move(handler) : TExceptionHandler(ShowException);
  return previous;
}

// ---- Blink timer ----

namespace {
std::unique_ptr<TUiBlinkingControlsList>& GlobalBlinkList() {
  static std::unique_ptr<TUiBlinkingControlsList> list;
  return list;
}
}  // namespace

TUiBlinkingControlsList::TUiBlinkingControlsList() {
  FTimer.setTimerType(Qt::CoarseTimer);
  FTimer.setInterval(FIntervalOff);
  connect(&FTimer, &QTimer::timeout, this, [this] { CallGuarded([this] { Tick(); }); });
  FTimer.start();
}

void TUiBlinkingControlsList::Add(QObject* control) {
  if (!control) return;
  if (std::find(FControls.begin(), FControls.end(), control) != FControls.end()) return;
  FControls.emplace_back(control);
}

void TUiBlinkingControlsList::Remove(QObject* control) {
  FControls.erase(std::remove_if(FControls.begin(), FControls.end(),
                                 [control](const QPointer<QObject>& c) {
                                   return c.isNull() || c.data() == control;
                                 }),
                  FControls.end());
}

void TUiBlinkingControlsList::Tick() {
  if (FPhase == 1) {
    FPhase = 0;
    FTimer.setInterval(FIntervalOff);
  } else {
    FPhase = 1;
    FTimer.setInterval(FIntervalOn);
  }
  // A copy: a control may leave the list while it is being told.
  const std::vector<QPointer<QObject>> controls = FControls;
  for (const QPointer<QObject>& control : controls) {
    if (control.isNull()) continue;
    TUiBlinkQueryEvent query;
    QCoreApplication::sendEvent(control.data(), &query);
    if (query.Result != 1 || control.isNull()) continue;
    TUiBlinkPhaseEvent phase(FPhase);
    QCoreApplication::sendEvent(control.data(), &phase);
  }
}

TUiBlinkingControlsList* BlinkingControlsList() { return GlobalBlinkList().get(); }

TUiBlinkingControlsList& EnsureBlinkingControlsList() {
  if (!GlobalBlinkList()) GlobalBlinkList() = std::make_unique<TUiBlinkingControlsList>();
  return *GlobalBlinkList();
}

void ReleaseBlinkListIfEmpty() {
  if (GlobalBlinkList() && GlobalBlinkList()->Count() == 0) GlobalBlinkList().reset();
}

// ---- Published properties ----

bool SetPublishedProperty(QObject* object, const char* name, const QVariant& value) {
  if (!object) return false;
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name);
  if (index < 0) return false;
  const QMetaProperty property = meta->property(index);
  if (!property.isWritable()) return false;
  QVariant v = value;
  if (property.metaType() == QMetaType::fromType<QColor>() &&
      value.metaType() == QMetaType::fromType<TColor>()) {
    v = ToQColor(value.value<TColor>());
  } else if (property.metaType() == QMetaType::fromType<QFont>() &&
             value.metaType() == QMetaType::fromType<TUiFont>()) {
    v = value.value<TUiFont>().Font;
  }
  return property.write(object, v);
}

// ---- Loading ----

void FormLoaded(QObject* root) {
  if (!root) return;
  if (auto* loadable = dynamic_cast<IUiLoadable*>(root)) loadable->Loaded();
  for (QObject* child : root->children()) FormLoaded(child);
}

// ---- Settings location ----

void TUiRegIniFile::SetPath(const QString& path) {
  if (path == FPath) return;
  FPath = path;
  FReopen = true;
}

void TUiRegIniFile::SetPathType(TUiPathType type) {
  if (type == FPathType) return;
  FPathType = type;
  FReopen = true;
}

void TUiRegIniFile::SetRegKey(TUiRegKey key) {
  if (key == FRegKey) return;
  FRegKey = key;
  FReopen = true;
}

void TUiRegIniFile::SetRegAccess(quint32 access) {
  if (access == FRegAccess) return;
  FRegAccess = access;
  FReopen = true;
}

void TUiController::Attach(QObject* target) {
  if (!target) return;
  if (!FTargets) FTargets = std::make_unique<std::vector<QPointer<QObject>>>();
  if (std::find(FTargets->begin(), FTargets->end(), target) != FTargets->end()) return;
  FTargets->emplace_back(target);
  ApplyTo(target, 0);
}

void TUiController::Detach(QObject* target) {
  if (!FTargets) return;
  FTargets->erase(std::remove_if(FTargets->begin(), FTargets->end(),
                                 [target](const QPointer<QObject>& t) {
                                   return t.isNull() || t.data() == target;
                                 }),
                  FTargets->end());
  if (FTargets->empty()) FTargets.reset();
}

void TUiController::EndUpdate() {
  if (--FUpdateCount > 0) return;
  FUpdateCount = 0;
  ApplyToAll(0);
}

void TUiController::ApplyToAll(int kind) {
  if (FUpdateCount > 0 || !FTargets) return;
  const std::vector<QPointer<QObject>> targets = *FTargets;
  for (const QPointer<QObject>& target : targets)
    if (!target.isNull()) ApplyTo(target.data(), kind);
}

// ---- Frame controller ----

TUiFrameController::TUiFrameController(QObject* owner) : TUiController(owner) {}

void TUiFrameController::AttachControl(QWidget* control) { Attach(control); }
void TUiFrameController::DetachControl(QWidget* control) { Detach(control); }

void TUiFrameController::Assign(const TUiFrameController& source) {
  if (&source == this) return;
  BeginUpdate();
  FColor = source.FColor;
  FParentColor = source.FParentColor;
  FFlatButtonColor = source.FFlatButtonColor;
  FFlatButtons = source.FFlatButtons;
  FDisabledColor = source.FDisabledColor;
  FFocusColor = source.FFocusColor;
  FFrameColor = source.FFrameColor;
  FFrameHotColor = source.FFrameHotColor;
  FFrameHotTrack = source.FFrameHotTrack;
  FFrameHotStyle = source.FFrameHotStyle;
  FFrameSides = source.FFrameSides;
  FFrameStyle = source.FFrameStyle;
  FFrameVisible = source.FFrameVisible;
  FFramingPreference = source.FFramingPreference;
  FRegIniFile = source.FRegIniFile;
  EndUpdate();
}

void TUiFrameController::SetColor(TColor color) {
  if (color == FColor) return;
  if (FColor == FFocusColor) FFocusColor = color;
  FColor = color;
  FParentColor = false;
  ApplyToAll(fcColor);
}

void TUiFrameController::SetParentColor(bool parentColor) {
  if (parentColor == FParentColor) return;
  FParentColor = parentColor;
  ApplyToAll(fcParentColor);
  if (!parentColor) ApplyToAll(fcColor);
}

void TUiFrameController::SetFlatButtonColor(TColor color) {
  Change(FFlatButtonColor, color, fcFlatButtonColor);
}
void TUiFrameController::SetFlatButtons(bool flat) { Change(FFlatButtons, flat, fcFlatButtons); }
void TUiFrameController::SetDisabledColor(TColor color) {
  Change(FDisabledColor, color, fcDisabledColor);
}
void TUiFrameController::SetFocusColor(TColor color) { Change(FFocusColor, color, fcFocusColor); }
void TUiFrameController::SetFrameColor(TColor color) { Change(FFrameColor, color, fcFrameColor); }
void TUiFrameController::SetFrameHotColor(TColor color) {
  Change(FFrameHotColor, color, fcFrameHotColor);
}

void TUiFrameController::SetFrameHotTrack(bool hotTrack) {
  if (hotTrack == FFrameHotTrack) return;
  FFrameHotTrack = hotTrack;
  if (hotTrack) {
    // Hot tracking shows a frame on every side.
    if (!FFrameVisible) {
      FFrameVisible = true;
      ApplyToAll(fcFrameVisible);
    }
    FFrameSides = sdAll;
  }
  ApplyToAll(fcFrameHotTrack);
}

void TUiFrameController::SetFrameHotStyle(TFrameStyle style) {
  Change(FFrameHotStyle, style, fcFrameHotStyle);
}
void TUiFrameController::SetFrameSides(int sides) { Change(FFrameSides, sides, fcFrameSides); }
void TUiFrameController::SetFrameStyle(TFrameStyle style) {
  Change(FFrameStyle, style, fcFrameStyle);
}
void TUiFrameController::SetFrameVisible(bool visible) {
  Change(FFrameVisible, visible, fcFrameVisible);
}
void TUiFrameController::SetFramingPreference(TFramingPreference preference) {
  Change(FFramingPreference, preference, fcFramingPreference);
}

void TUiFrameController::ApplyTo(QObject* target, int kind) {
  // Only visual controls take frame settings.
  if (auto* control = qobject_cast<QWidget*>(target)) ApplyToControl(control, kind);
}

void TUiFrameController::ApplyToControl(QWidget* control, int kind) {
  if (!control) return;
  if (auto* notify = dynamic_cast<IUiFrameControllerNotify*>(control)) {
    notify->FrameControllerChanged(this, kind);
    return;
  }
  auto set = [control](const char* name, const QVariant& value) {
    SetPublishedProperty(control, name, value);
  };
  auto apply = [&](int k) {
    switch (k) {
      case fcParentColor: set("ParentColor", FParentColor); break;
      case fcColor:
        if (!FParentColor) set("Color", ColorValue(FColor));
        break;
      case fcDisabledColor: set("DisabledColor", ColorValue(FDisabledColor)); break;
      case fcFocusColor: set("FocusColor", ColorValue(FFocusColor)); break;
      case fcFlatButtonColor: set("FlatButtonColor", ColorValue(FFlatButtonColor)); break;
      case fcFlatButtons: set("FlatButtons", FFlatButtons); break;
      case fcFrameColor: set("FrameColor", ColorValue(FFrameColor)); break;
      case fcFrameHotColor: set("FrameHotColor", ColorValue(FFrameHotColor)); break;
      case fcFrameHotTrack: set("FrameHotTrack", FFrameHotTrack); break;
      case fcFrameHotStyle: set("FrameHotStyle", int(FFrameHotStyle)); break;
      case fcFrameSides: set("FrameSides", FFrameSides); break;
      case fcFrameStyle: set("FrameStyle", int(FFrameStyle)); break;
      case fcFrameVisible: set("FrameVisible", FFrameVisible); break;
      case fcFramingPreference: set("FramingPreference", int(FFramingPreference)); break;
      default: break;
    }
  };
  if (kind != fcAll) {
    apply(kind);
    return;
  }
  for (int k : {fcParentColor, fcColor, fcDisabledColor, fcFocusColor, fcFlatButtonColor,
                fcFlatButtons, fcFrameColor, fcFrameHotColor, fcFrameHotTrack, fcFrameHotStyle,
                fcFrameSides, fcFrameStyle, fcFrameVisible, fcFramingPreference})
    apply(k);
}

void TUiFrameControllerLink::Set(TUiFrameController* controller) {
  if (controller == FController) return;
  if (FController) FController->DetachControl(FOwner);
  FController = controller;
  if (controller) controller->AttachControl(FOwner);
}
