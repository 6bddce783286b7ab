// The machine serial check: head type, voltage and the one message of a malformed serial.
#include <gtest/gtest.h>

#include "app/MachineSerial.h"

namespace {

struct SerialCase {
  const char* serial;
  const char* message;  // empty: well-formed
  const char* headType;  // expected when well-formed
  const char* voltage;
};

class MachineSerialTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(MachineSerialTest, ChecksTheSerial) {
  const SerialCase& c = GetParam();
  const MachineSerialCheck r = CheckMachineSerialText(QString::fromUtf8(c.serial));
  if (*c.message == '\0') {
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.headType.value_or(QString()), QString::fromUtf8(c.headType));
    EXPECT_EQ(r.voltage.value_or(QString()), QString::fromUtf8(c.voltage));
  } else {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MachineSerialTest,
    ::testing::Values(
        // Prefix.
        SerialCase{"", "开头不是RW 或者RV", "", ""},
        SerialCase{"AB1Kw4", "开头不是RW 或者RV", "", ""},
        SerialCase{"R", "开头不是RW 或者RV", "", ""},
        // RV, first "1" at 4: head TP33, voltage from char 5, feature from char 6 (list A).
        SerialCase{"RVA1Kw4", "", "TP33", "24V"},
        SerialCase{"rvA1Kw4", "", "TP33", "24V"},
        SerialCase{"RVA1HS", "", "TP33", "24V"},
        SerialCase{"RVA1Lb", "", "TP33", "12V"},
        SerialCase{"RVA1Nu3", "", "TP33", "12V"},
        SerialCase{"RVA0Ks", "", "TP33", "24V"},  // no "1": the first "0"
        SerialCase{"RVA1kw4", "第五位错误", "", ""},
        SerialCase{"RVA1Xw4", "第五位错误", "", ""},
        SerialCase{"RVA1", "第五位错误", "", ""},
        SerialCase{"RVA1Kzz", "特征码错误", "", ""},
        SerialCase{"RVA1K", "特征码错误", "", ""},
        SerialCase{"RVA1Kn", "特征码错误", "", ""},  // list B only
        SerialCase{"RVA1K9s", "", "TP33", "24V"},    // "9" marks the code "s"
        SerialCase{"RVA1K0w4", "", "TP33", "24V"},
        SerialCase{"RVA1Kw9", "特征码错误", "", ""},  // the code after the first place is "9"
        // RV, first "1" at 5: head from char 4, voltage from char 6, feature from char 7.
        SerialCase{"RVA31Hs", "", "TP38", "H_24V"},
        SerialCase{"RVA21Ks", "", "TP24", "24V"},
        SerialCase{"RVA51Lb", "", "TP25", "12V"},
        SerialCase{"RVAM1Hs", "", "TP33", "24V"},  // H on a TP33 head is plain 24 V
        SerialCase{"RVAZ1Mc", "", "TP33", "12V"},
        SerialCase{"RVAX1Hs", "第四位错误", "", ""},
        SerialCase{"RVA31Xs", "第六位错误", "", ""},
        SerialCase{"RVA31Hq", "特征码错误", "", ""},
        // RV, first "1" at 6: chars 4, 5, 7, 8 checked, feature from char 9 in list A.
        SerialCase{"RVAM21H0s", "", "TP24", "H_24V"},
        SerialCase{"RVAN31K9w4", "", "TP38", "24V"},
        SerialCase{"RVAZ51L0pu", "", "TP25", "12V"},
        SerialCase{"RVAX21H0s", "第四位错误", "", ""},
        SerialCase{"RVAM41H0s", "第五位错误", "", ""},
        SerialCase{"RVAM21X0s", "第七位错误", "", ""},
        SerialCase{"RVAM21H5s", "第八位错误", "", ""},
        SerialCase{"RVAM21H0n", "特征码错误", "", ""},
        // RV, no usable position.
        SerialCase{"RVABCD", "切刀类型码错误", "", ""},
        SerialCase{"RV1Ks", "切刀类型码错误", "", ""},
        SerialCase{"RVABCD1K", "切刀类型码错误", "", ""},
        // RW, first "1" (else "5", "3", "0") at 4: voltage char 5, feature from char 6 (list B).
        SerialCase{"RWA1De", "", "TP33", "12V"},
        SerialCase{"RWA3He", "", "TP38H", "24V"},  // H on TP38 is the TP38H head
        SerialCase{"RWA3Mn", "", "TP38", "24V"},
        SerialCase{"RWA0Mw4", "", "TP24", "24V"},
        SerialCase{"RWA5Dwf", "", "TP25", "12V"},
        SerialCase{"rwA1De", "", "TP33", "12V"},
        SerialCase{"RWA1de", "第五位错误", "", ""},
        SerialCase{"RWA1Ke", "第五位错误", "", ""},
        SerialCase{"RWA1Ds", "特征码错误", "", ""},  // list A only
        SerialCase{"RWA1D9s", "", "TP33", "12V"},   // a marked code comes from list A
        // RW at 5: char 4 in M, N, S, Z; voltage char 6; feature from char 7.
        SerialCase{"RWAM1Dn", "", "TP33", "12V"},
        SerialCase{"RWAS5He", "", "TP25", "24V"},
        SerialCase{"RWAX1Dn", "第四位错误", "", ""},
        SerialCase{"RWAM1Xn", "第五位错误", "", ""},
        // RW at 6: char 4 in M, N, Z, char 5 "S"; voltage char 7; feature from char 8.
        SerialCase{"RWAMS1De", "", "TP33", "12V"},
        SerialCase{"RWAZS3Ho", "", "TP38H", "24V"},
        SerialCase{"RWASS1De", "第四位错误", "", ""},
        SerialCase{"RWAMX1De", "第五位错误", "", ""},
        SerialCase{"RWAMS1Dq", "特征码错误", "", ""},
        // RW without a head digit where one can stand.
        SerialCase{"RWABCD", "热感印表机类型错误", "", ""},
        SerialCase{"RW1De", "热感印表机类型错误", "", ""},
        SerialCase{"RWABCDE1", "热感印表机类型错误", "", ""}));

TEST(MachineSerialTest, AFailureKeepsWhatWasFoundBeforeIt) {
  // The head type is known before the voltage letter fails.
  const MachineSerialCheck r = CheckMachineSerialText(QStringLiteral("RVA31Xs"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.headType.value_or(QString()), QStringLiteral("TP38"));
  EXPECT_FALSE(r.voltage.has_value());
  EXPECT_FALSE(CheckMachineSerialText(QStringLiteral("XX")).headType.has_value());
}

TEST(MachineSerialTest, ModelTexts) {
  EXPECT_EQ(FirmwareModelText("TP38", "H_24V"), QStringLiteral("TP38H_24V"));
  EXPECT_EQ(FirmwareModelText("TP33", "24V"), QStringLiteral("TP33_24V"));
  EXPECT_EQ(PlainModelText("TP38", "H_24V"), QStringLiteral("TP38_H_24V"));
  EXPECT_EQ(PlainModelText("TP24", "12V"), QStringLiteral("TP24_12V"));
}

}  // namespace
