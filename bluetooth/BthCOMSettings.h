#pragma once
// The COM port settings dialog: the six line settings of a client's COM transport, written back
// through the transport's setters on OK.

#include <QDialog>
#include <memory>

namespace Ui {
class COMSettingsForm;
}
class TBthCustomClient;

class TfmCOMSettings : public QDialog {
 public:
  TfmCOMSettings(QWidget* parent, TBthCustomClient& client);
  ~TfmCOMSettings() override;
  void done(int result) override;

 private:
  void FormCreate();
  void FormCloseQuery();

  std::unique_ptr<Ui::COMSettingsForm> ui;
  TBthCustomClient& FClient;
};
