#include "tests/support/BthSimFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "bluetooth/BthAPI.h"

BthSimFolder::BthSimFolder(const std::map<QString, QString>& slotModules) {
  ok_ = dir_.isValid();
  for (const auto& [slot, module] : slotModules) {
    const QString target = module.contains(QLatin1Char('/')) ? module : SimModules() + module;
    if (!QFile::exists(target) || !QFile::link(target, dir_.filePath(slot))) {
      ADD_FAILURE() << "cannot link " << target.toStdString() << " as " << slot.toStdString();
      ok_ = false;
    }
  }
  TBthAPI::SetModuleFolderForTest(dir_.path());
}

BthSimFolder::~BthSimFolder() {
  FreeBthAPI();
  TBthAPI::SetModuleFolderForTest(QString());
  bthsim::SetPeerHandler({});
  bthsim::SetScenario({});
}

std::map<QString, QString> BthSimFolder::AllSlots() {
  return {{"bthsock.so", "bthsock.so"},     {"bthprops.so", "bthprops.so"}, {"btfunc.so", "btfunc.so"},
          {"wbtapi.so", "wbtapi.so"},       {"bthwdthunk.so", "bthwdthunk.so"},
          {"tosbtapi.so", "tosbtapi.so"},   {"rapi.so", "rapi.so"}};
}

QString BthSimFolder::SimModules() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bthsim/"); }

QString BthSimFolder::RealModules() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/bthstacks/");
}

QString BthSimFolder::Path() const { return dir_.path() + QLatin1Char('/'); }

void BthSimFolder::Start(const bthsim::Scenario& scenario) {
  FreeBthAPI();
  bthsim::SetScenario(scenario);
  CreateBthAPI();
}
