#pragma once
// The base of the editor family (the numeric entry fields are built on it):
// - the editor drawing helpers: DrawEditText (draw or measure one editor text by a flag set),
//   DrawRectShadow, and the shared halftone brush;
// - the units' shared resources, started once after the application object exists and freed
//   with it (TedEditorUnits);
// - edit styles (TedEditStyle) and style controllers (TedStyleController,
//   TedEditStyleController): a style holds only what was set on it, every other value comes from
//   the editor's controller, else the default controller, else the built-in default;
// - the frame description of an editor and its painting;
// - TedInplaceEdit, a QLineEdit with its own frame, the active/inactive switch (text and
//   Modified flag kept for Escape), validation on leaving, the painting of an inactive editor and
//   the automatic height.
//
// The text window of the editors is Qt's line edit: the platform's rich edit library and its
// loading have no counterpart here.

#include <QBrush>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

#include "widgets/UiGraphics.h"
#include "widgets/UiTextMetrics.h"
#include "widgets/UiTypes.h"

class QPainter;
class TedInplaceEdit;

// ---- Drawing helpers ----

// Flags of DrawEditText.
enum : int {
  edtLeft = 0,
  edtCenter = 1,
  edtRight = 2,
  edtLeftNoClip = 3,  // left, nothing clipped
  edtHorzMask = 3,
  edtTop = 0,         // single line at the top
  edtVCenter = 4,     // single line centred
  edtBottom = 8,      // single line at the bottom
  edtWordWrap = 16,   // lines broken between words
  edtVertMask = 0x1C,
  edtEndEllipsis = 0x100,
  edtPathEllipsis = 0x200,
  edtFocusRect = 0x400,
  edtFocusRectUsed = 0x800,   // with edtFocusRect: only for a text, around the rectangle it uses
  edtTransparent = 0x1000,    // no background fill, glyphs without opaque background
  edtMnemonic = 0x2000,       // "&" marks a mnemonic
  edtMeasure = 0x4000,        // nothing drawn: the height the text needs
  edtKeepBkMode = 0x8000,
};

// How DrawEditText places a text, worked out from the flags, the rectangles and the metrics.
struct TedEditTextPlan {
  bool slowPath = false;      // formatted drawing (alignment, wrapping, ellipsis by the painter)
  int qtFlags = 0;            // slow path: Qt's text flags
  bool noClip = false;        // slow path: the text fits, or alignment 3
  TRect textBox;              // where the text itself goes (fast path: its extent at its origin)
  TRect opaqueRect;           // fast path: filled with the background colour (empty: none)
  TRect brushRect;            // filled with the brush before the text (empty: none)
  TRect textClip;             // the text is clipped to this
  TRect focusRect;            // empty: no focus rectangle
  int textHeight = 0;         // height of the text as measured
  int result = 0;             // what DrawEditText returns
};
TedEditTextPlan PlanEditText(const QString& text, int flags, const TRect& textRect,
                             const TRect& clipRect, const TUiTextMetrics& metrics);

// Draws (or, with edtMeasure, only measures) one editor text. `height` receives the text height
// when measuring. Returns the height needed for the clip rectangle when measuring, else the text
// height. `painter` may be null when measuring.
int DrawEditText(QPainter* painter, const QString& text, int* height, TColor textColor,
                 TColor backgroundColor, const QFont& font, const QBrush& brush, int flags,
                 const TRect& textRect, const TRect& clipRect);

// A drop shadow: strips of `width` along the bottom and the right edge of the rectangle.
void DrawRectShadow(QPainter& painter, const TRect& rect, int width, const QBrush& brush);

// ---- Shared resources ----

class TedEditStyleController;

// The editor units' process-wide objects. Start and Finish count: the objects are made at the
// first start and freed at the matching last finish. The first editor starts the units once the
// application object exists; the application's end finishes them.
class TedEditorUnits {
 public:
  static void Start();
  static void Finish();
  static int StartCount();
  // Starts the units once for the program's lifetime (undone when the application ends).
  static void EnsureStarted();

  // 8 x 8, white with black pixels where x and y are both even or both odd.
  static const QBrush& HalftoneBrush();
  // A solid brush of the button-shadow colour (editor shadows).
  static QBrush ShadowBrush();
  // The default controller of every edit style (null while the units are not started).
  static TedEditStyleController* DefaultController();
  // The check editors' controller (null while the units are not started).
  static TedEditStyleController* CheckController();
  // The captions of the editors' context menu: Undo, Redo, Cut, Copy, Paste, Delete, Select All.
  static const QStringList& MenuCaptions();
};

// The halftone pattern itself: true where the pixel is black.
inline bool HalftonePixelBlack(int x, int y) { return (x % 2) == (y % 2); }

// ---- Edit styles ----

enum TedEditBorderStyle { xbsNone, xbsSingle, xbsThick, xbsFlat, xbs3D };
enum TedEditButtonViewStyle { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat };
enum TedEditButtonTransparence { ebtNone, ebtInactive, ebtAlways, ebtHideInactive };
// Edges, one bit each (the same bits as the library's side sets).
enum : int { edgLeft = 1, edgTop = 2, edgRight = 4, edgBottom = 8, edgAll = 15 };
// The values a style may hold, one bit each.
enum : int {
  svBorderColor = 1,
  svBorderStyle = 2,
  svButtonStyle = 4,
  svButtonTransparence = 8,
  svEdges = 16,
  svHotTrack = 32,
  svShadow = 64,
};

// The seven style properties.
struct TedEditStyleValues {
  TColor BorderColor = clWindowFrame;
  TedEditBorderStyle BorderStyle = xbs3D;
  TedEditButtonViewStyle ButtonStyle = btsDefault;
  TedEditButtonTransparence ButtonTransparence = ebtNone;
  int Edges = edgAll;
  bool HotTrack = false;
  bool Shadow = false;
  bool operator==(const TedEditStyleValues&) const = default;
};

// Keeps the editors that use it and tells them of every change.
class TedStyleController : public QObject {
  Q_OBJECT
 public:
  using TedStyleChangedEvent = std::function<void(TedStyleController* Sender, TedInplaceEdit* Editor)>;

  explicit TedStyleController(QObject* owner = nullptr);
  ~TedStyleController() override;

  void LockUpdates() { ++FUpdateCount; }
  void UnlockUpdates();
  // Tells every linked editor, in link order, unless an update or the loading is under way.
  void NotifyLinks();
  // Loading: nothing is sent until it ends, then once.
  void BeginLoading() { FLoading = true; }
  void Loaded();
  bool Loading() const { return FLoading; }
  bool Destroying() const { return FDestroying; }

  virtual void LinkEditor(TedInplaceEdit* editor);
  virtual void UnlinkEditor(TedInplaceEdit* editor);
  virtual void EditorStyleChanged(TedInplaceEdit* editor);
  int LinkCount() const;

  TedStyleChangedEvent OnStyleChanged;

 private:
  std::vector<QPointer<TedInplaceEdit>> FLinks;
  int FUpdateCount = 0;
  bool FLoading = false;
  bool FDestroying = false;
};

class TedEditStyleController : public TedStyleController {
  Q_OBJECT
 public:
  explicit TedEditStyleController(QObject* owner = nullptr);

  const TedEditStyleValues& Values() const { return FValues; }
  TColor BorderColor() const { return FValues.BorderColor; }
  void SetBorderColor(TColor value) { Change(FValues.BorderColor, value); }
  TedEditBorderStyle BorderStyle() const { return FValues.BorderStyle; }
  void SetBorderStyle(TedEditBorderStyle value) { Change(FValues.BorderStyle, value); }
  TedEditButtonViewStyle ButtonStyle() const { return FValues.ButtonStyle; }
  void SetButtonStyle(TedEditButtonViewStyle value) { Change(FValues.ButtonStyle, value); }
  TedEditButtonTransparence ButtonTransparence() const { return FValues.ButtonTransparence; }
  void SetButtonTransparence(TedEditButtonTransparence value) { Change(FValues.ButtonTransparence, value); }
  int Edges() const { return FValues.Edges; }
  void SetEdges(int value) { Change(FValues.Edges, value & edgAll); }
  bool HotTrack() const { return FValues.HotTrack; }
  void SetHotTrack(bool value) { Change(FValues.HotTrack, value); }
  bool Shadow() const { return FValues.Shadow; }
  void SetShadow(bool value) { Change(FValues.Shadow, value); }

  // Copies the seven properties as one change.
  void Assign(const TedEditStyleController& source);
  // The defaults, as one change.
  virtual void ResetToDefaults();
  // Ignored for an editor with a controller of its own other than this one; otherwise the
  // editor refreshes its frame, then OnStyleChanged.
  void EditorStyleChanged(TedInplaceEdit* editor) override;

 protected:
  template <typename T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    NotifyLinks();
  }
  TedEditStyleValues FValues;
};

// The check editors' controller: no border and 3D buttons by default.
class TedCheckEditStyleController : public TedEditStyleController {
  Q_OBJECT
 public:
  explicit TedCheckEditStyleController(QObject* owner = nullptr);
  void ResetToDefaults() override;
};

// A style of one editor: the values set on it (AssignedValues) and, for the rest, the
// controllers' values.
class TedEditStyle {
 public:
  explicit TedEditStyle(TedInplaceEdit* editor);
  virtual ~TedEditStyle();
  TedEditStyle(const TedEditStyle&) = delete;
  TedEditStyle& operator=(const TedEditStyle&) = delete;

  TedInplaceEdit* Editor() const { return FEditor; }
  int AssignedValues() const { return FAssigned; }
  void SetAssignedValues(int values);

  // Effective values.
  TColor BorderColor() const;
  TedEditBorderStyle BorderStyle() const;
  TedEditButtonViewStyle ButtonStyle() const;
  TedEditButtonTransparence ButtonTransparence() const;
  int Edges() const;
  bool HotTrack() const;
  bool Shadow() const;
  TedEditStyleValues Effective() const;

  void SetBorderColor(TColor value) { Set(svBorderColor, FValues.BorderColor, value); }
  void SetBorderStyle(TedEditBorderStyle value) { Set(svBorderStyle, FValues.BorderStyle, value); }
  void SetButtonStyle(TedEditButtonViewStyle value) { Set(svButtonStyle, FValues.ButtonStyle, value); }
  void SetButtonTransparence(TedEditButtonTransparence value) {
    Set(svButtonTransparence, FValues.ButtonTransparence, value);
  }
  void SetEdges(int value) { Set(svEdges, FValues.Edges, value & edgAll); }
  void SetHotTrack(bool value) { Set(svHotTrack, FValues.HotTrack, value); }
  void SetShadow(bool value) { Set(svShadow, FValues.Shadow, value); }

  // Sets each of the source's seven effective values (so all seven become assigned).
  void Assign(const TedEditStyle& source);
  void ResetToDefaults();

  // The controller a style without an editor controller falls back on.
  static TedEditStyleController* DefaultController();

 protected:
  virtual void NotifyEditor();

 private:
  // The value of a property not assigned here: the editor's controller, the default one, or the
  // built-in default.
  const TedEditStyleValues& Fallback() const;
  template <typename T>
  void Set(int bit, T& field, const T& value) {
    if ((FAssigned & bit) && field == value) return;
    field = value;
    FAssigned |= bit;
    NotifyEditor();
  }

  TedInplaceEdit* FEditor;
  QPointer<TedEditStyleController> FLinkedDefault;
  int FAssigned = 0;
  TedEditStyleValues FValues;
};

// ---- Frame description ----

struct TedEditFrame {
  bool selected = false;
  TedEditBorderStyle border = xbs3D;  // after hot tracking
  TedEditButtonViewStyle buttons = bts3D;
  bool buttonsTransparent = false;
  int borderWidth = 2;
  int shadowWidth = 0;
  int edges = edgAll;
  TColor borderColor = clWindowFrame;
  TRect bounds;
  TRect borderRect;  // bounds less the shadow
  TRect shadowRect;  // the border rectangle moved right and down by the shadow width
  TRect textRect;    // inset by 2 left and top, 2 + shadow right and bottom
  TColor color = clWindow;
  TColor textColor = clWindowText;
  bool wholeRegion = true;  // false: the window's shape is the border and shadow rectangles
};

// The frame of an editor from its effective style. `selected`: the mouse is over it, or it has
// the focus and is enabled.
TedEditFrame DescribeEditFrame(const TedEditStyleValues& style, bool selected, bool enabled,
                               const TRect& bounds, TColor color, TColor fontColor);
// Paints the frame lines and the shadow (not the inside).
void PaintEditFrame(QPainter& painter, const TedEditFrame& frame);

// ---- The editor base ----

// A value refused on leaving an editor.
class EedEditInvalidInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a refused value.
inline constexpr const char* kInvalidInputText =
    "Invalid input value. Use escape key to abandon changes";

// Stored-value bits (properties set explicitly).
enum : int {
  svsAlignment = 1 << 0,
  svsMaxLength = 1 << 1,
  svsInputMask = 1 << 2,
  svsMaxValue = 1 << 4,
  svsMinValue = 1 << 5,
  svsReadOnly = 1 << 6,
  svsDisplayFormat = 1 << 8,
};

class TedInplaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  using TedEditValidateEvent =
      std::function<void(QObject* Sender, QString& ErrorText, bool& Accept)>;

  explicit TedInplaceEdit(QWidget* parent = nullptr);
  ~TedInplaceEdit() override;

  // Editors of this program stand alone on their forms (none is hosted by a container).
  virtual bool IsHosted() const { return false; }
  virtual bool HasEditWindow() const { return true; }

  bool Active() const { return FActive; }
  virtual void SetEditing(bool active);

  TAlignment Alignment() const { return FAlignment; }
  virtual void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool autoSize);
  bool ReadOnlyFlag() const { return FReadOnly; }
  virtual void SetReadOnly(bool readOnly);
  // Not read-only (no data definition limits it here).
  virtual bool CanEdit() const { return !FReadOnly; }

  TedEditStyle& Style() { return FStyle; }
  const TedEditStyle& Style() const { return FStyle; }
  // Copies the given style into the editor's own.
  void SetStyle(const TedEditStyle& style) { FStyle.Assign(style); }
  TedEditStyleController* StyleController() const { return FStyleController; }
  void SetStyleController(TedEditStyleController* controller);

  int StoredValues() const { return FStoredValues; }
  void SetStoredValues(int values) { FStoredValues = values; }
  void MarkStored(int bit) { FStoredValues |= bit; }

  virtual void MarkModified(bool modified) { setModified(modified); }
  virtual bool IsModified() const { return isModified(); }
  void LockValidation() { ++FValidationLock; }
  void UnlockValidation() { --FValidationLock; }

  // Escape: puts back the text and Modified flag the editor had when it became active.
  virtual void RevertEdit();
  // On leaving: OnValidate (when modified); a refusal beeps, asks for the focus back and raises
  // EedEditInvalidInput.
  virtual void CheckInput();
  // The text painted while inactive.
  virtual void InactiveText(QString& text) const { text = this->text(); }
  // The editor paints a display value while inactive (disabled editors do).
  virtual bool ShowsDisplayValue() const { return !isEnabled(); }
  // The frame and colours for the current state.
  TedEditFrame DescribeFrame() const;
  // Recomputes the frame, the height and the shape, and repaints.
  virtual void RefreshFrame();
  virtual void ResetToDefaults() { FStyle.ResetToDefaults(); }
  // The height the font asks for (automatic height).
  int AutoHeight() const;
  // Mouse over the editor, or focused and enabled.
  bool Selected() const;
  // The text saved when the editor became active (for Escape).
  QString SavedText() const { return FSavedText; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  TNotifyEvent OnChange;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TedEditValidateEvent OnValidate;

  // The field that is taking the focus back after a refused value, while it does.
  static TedInplaceEdit* Refusing();

 protected:
  // What the editor does on every change of its text (OnChange).
  virtual void TextChanged();
  // Puts the focus back after a refusal and shows the refusal, once (see focusOutEvent).
  void RefuseLeaving(std::exception_ptr error);
  // Room the text keeps from the widget's edges (the frame, then the formatting inset).
  virtual QMargins TextInset(const TedEditFrame& frame) const;
  void ApplyGeometry();

  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TedStyleController;
  // A linked controller goes: the editor drops it and refreshes.
  void ControllerDestroyed(TedStyleController* controller);
  void PaintInactive(QPainter& painter, const TedEditFrame& frame);
  void ApplyAlignment();

  bool FActive = false;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  bool FReadOnly = false;
  TedEditStyle FStyle{this};
  QPointer<TedEditStyleController> FStyleController;
  bool FSavedModified = false;
  QString FSavedText;
  bool FMouseOver = false;
  int FValidationLock = 0;
  int FStoredValues = 0;
};
