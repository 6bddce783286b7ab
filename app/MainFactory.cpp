// The factory page's command pages (builders, quick tests, test page, loop send, command tour)
// and the flash read: the page's controls and the bindings of their handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Main.h"
#include "app/MainFlash.h"
#include "link/MBusComm.h"
#include "ui_FactoryCommands.h"
#include "ui_Main.h"
#include "widgets/UiRadioGroups.h"
#include "widgets/UiTabs.h"

void TMainForm::SetupFactoryPages() {
  fui = std::make_shared<Ui::FactoryCommands>();
  auto* holder = new QWidget;
  fui->setupUi(holder);
  // The command pages sit between the service buttons and the send memo.
  ui->layFactoryTest->insertWidget(1, fui->UiPageControl1);
  delete holder;
  fui->UiPageControl1->SetActivePage(fui->TabSheet1);
}

void TMainForm::BindFactoryHandlers() {
  FFlashRead = new TFlashRead(TFlashContext{TFlashControls{ui->UpLoadFlashBtn, ui->ProgressBar1, ui->Label52, ui->LenEdt},
                                            *FMBusComm, [this] { return ReadChannelPage(); },
                                            [this] { ValidateIpFields(); }},
                              this);
  const std::pair<QPushButton*, void (TMainForm::*)()> buttons[] = {
      {fui->Button1, &TMainForm::Button1Click},
      {fui->Button2, &TMainForm::Button2Click},
      {fui->Button3, &TMainForm::Button3Click},
      {fui->Button4, &TMainForm::Button4Click},
      {fui->Button5, &TMainForm::Button5Click},
      {fui->Button6, &TMainForm::Button6Click},
      {fui->Button7, &TMainForm::Button7Click},
      {fui->Button8, &TMainForm::Button8Click},
      {fui->Button9, &TMainForm::Button9Click},
      {fui->Button10, &TMainForm::Button10Click},
      {fui->Button11, &TMainForm::Button11Click},
      {fui->Button12, &TMainForm::Button12Click},
      {fui->Button13, &TMainForm::Button13Click},
      {fui->Button14, &TMainForm::Button14Click},
      {fui->Button15, &TMainForm::Button15Click},
      {fui->Button16, &TMainForm::Button16Click},
      {fui->Button17, &TMainForm::Button17Click},
      {fui->Button18, &TMainForm::Button18Click},
      {fui->Button19, &TMainForm::Button19Click},
      {fui->Button20, &TMainForm::Button20Click},
      {fui->btnPrintSet, &TMainForm::btnPrintSetClick},
      {fui->btnCutPaper, &TMainForm::btnCutPaperClick},
      {fui->btnPrintBCode, &TMainForm::btnPrintBCodeClick},
      {fui->btn_AllESCPOSCmd, &TMainForm::btn_AllESCPOSCmdClick},
      {fui->btnFastTestFontStyle, &TMainForm::btnFastTestFontStyleClick},
      {fui->btnFastTestPrintFeed, &TMainForm::btnFastTestPrintFeedClick},
      {fui->btnFastTestPageEdge, &TMainForm::btnFastTestPageEdgeClick},
      {fui->btnFastTestOrigPos, &TMainForm::btnFastTestOrigPosClick},
      {fui->btnFastTestGrade, &TMainForm::btnFastTestGradeClick},
      {fui->btnFastTestTabHori, &TMainForm::btnFastTestTabHoriClick},
      {fui->btnFastTestTabVert, &TMainForm::btnFastTestTabVertClick},
      {fui->btnFastTestAlignMode, &TMainForm::btnFastTestAlignModeClick},
      {fui->btnFastTestPrintBCode, &TMainForm::btnFastTestPrintBCodeClick},
      {fui->btnFastTestPaperCut, &TMainForm::btnFastTestPaperCutClick},
      {fui->btnFastTestPrintImage, &TMainForm::btnFastTestPrintImageClick},
      {ui->UpLoadFlashBtn, &TMainForm::UpLoadFlashBtnClick},
  };
  for (const auto& [button, handler] : buttons)
    connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
  connect(fui->chkbPrnRotate, &QCheckBox::clicked, this, [this] { chkbPrnRotateClick(); });
  connect(fui->chkbInversion, &QCheckBox::clicked, this, [this] { chkbInversionClick(); });
  fui->rgbPrintMode->OnClick = [this](QObject*) { rgbPrintModeClick(); };
  connect(fui->cbxBCodeType, &QComboBox::currentIndexChanged, this, [this] { cbxBCodeTypeChange(); });
  FMBusComm->OnProgress = [this](QObject* sender, std::int64_t position, std::int64_t total) {
    FlashReadProgress(sender, position, total);
  };
}

void TMainForm::CancelFactorySends() {
  Button20Click();
  FFlashRead->Cancel();
}
