#pragma once
// The PIN request of a pairing. The PIN field echoes as a password field; the PIN is handed to
// the caller only and never written anywhere.

#include <QDialog>
#include <memory>

namespace Ui {
class RequestPINForm;
}

class TfmRequestPIN : public QDialog {
 public:
  explicit TfmRequestPIN(QWidget* parent = nullptr);
  ~TfmRequestPIN() override;

  QString PIN() const;

 private:
  std::unique_ptr<Ui::RequestPINForm> ui;
};
