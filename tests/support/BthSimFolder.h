#pragma once
// A temporary stack module folder for the Bluetooth loader: each slot file ("btfunc.so", ...) is a
// link to one of the simulated modules in bin/bthsim (or to the BlueZ modules in bin/bthstacks),
// and the loader is pointed at the folder for the object's lifetime. Start() sets the scenario and
// creates the loader; the destructor frees it again and restores the default folder.

#include <QString>
#include <QTemporaryDir>
#include <map>

#include "tests/support/bthsim/BthSim.h"

class BthSimFolder {
 public:
  // slotModules: slot file name -> module file in bin/bthsim, e.g. {"btfunc.so", "btfunc-missing.so"}.
  explicit BthSimFolder(const std::map<QString, QString>& slotModules);
  ~BthSimFolder();
  BthSimFolder(const BthSimFolder&) = delete;
  BthSimFolder& operator=(const BthSimFolder&) = delete;

  // Every slot with its own simulated module (socket, Microsoft, BlueSoleil, WidComm with its
  // probe, Toshiba, handheld sync).
  static std::map<QString, QString> AllSlots();
  // The folder of the simulated modules and that of the real ones.
  static QString SimModules();
  static QString RealModules();

  bool Ok() const { return ok_; }
  QString Path() const;
  // Sets the scenario, then frees any loader and creates it afresh from this folder.
  void Start(const bthsim::Scenario& scenario);

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};
