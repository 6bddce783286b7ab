#pragma once
// Pieces shared by the files of the parameter and Wi-Fi pages (MainParams.cpp, MainWifi.cpp).

namespace Ui {
class WifiPage;
}

// Shows the notebook page of the key editor for a key type (0 None, 1 WEP, 2 pass phrase, any
// other the pre-calculated key) and changes nothing else.
void ShowWifiKeyEditor(Ui::WifiPage& page, int keyType);
