#ifndef TESSARO_BTHSTACKS_BTHSTACKNAMES_H
#define TESSARO_BTHSTACKS_BTHSTACKNAMES_H
/*
 * The entry points each stack module slot exports, by name, with their pointer types
 * (BthStackAbi.h). Each list is an X-macro X(name, type), so that the loader's tables, its binding
 * by name and the modules' type checks all come from one list.
 */
#include "bthstacks/BthStackAbi.h"

#define BTH_SOCKET_ENTRIES(X)                                 \
  X(WSAStartup, Bth_WSAStartup_fn)                            \
  X(WSACleanup, Bth_WSACleanup_fn)                            \
  X(WSAGetLastError, Bth_WSAGetLastError_fn)                  \
  X(WSASetEvent, Bth_WSASetEvent_fn)                          \
  X(WSALookupServiceBeginA, Bth_WSALookupServiceBeginA_fn)    \
  X(WSALookupServiceEnd, Bth_WSALookupServiceEnd_fn)          \
  X(WSALookupServiceNextA, Bth_WSALookupServiceNextA_fn)      \
  X(WSAAddressToStringA, Bth_WSAAddressToStringA_fn)          \
  X(WSACreateEvent, Bth_WSACreateEvent_fn)                    \
  X(WSACloseEvent, Bth_WSACloseEvent_fn)                      \
  X(WSAEventSelect, Bth_WSAEventSelect_fn)                    \
  X(WSAEnumNetworkEvents, Bth_WSAEnumNetworkEvents_fn)        \
  X(WSAStringToAddressA, Bth_WSAStringToAddressA_fn)          \
  X(WSAWaitForMultipleEvents, Bth_WSAWaitForMultipleEvents_fn) \
  X(WSASetServiceA, Bth_WSASetServiceA_fn)                    \
  X(socket, Bth_socket_fn)                                    \
  X(closesocket, Bth_closesocket_fn)                          \
  X(getsockopt, Bth_getsockopt_fn)                            \
  X(setsockopt, Bth_setsockopt_fn)                            \
  X(connect, Bth_connect_fn)                                  \
  X(recv, Bth_recv_fn)                                        \
  X(send, Bth_send_fn)                                        \
  X(bind, Bth_bind_fn)                                        \
  X(listen, Bth_listen_fn)                                    \
  X(accept, Bth_accept_fn)                                    \
  X(getsockname, Bth_getsockname_fn)                          \
  X(getpeername, Bth_getpeername_fn)

#define BTH_MICROSOFT_ENTRIES(X)                                                  \
  X(BluetoothFindFirstRadio, Bth_BluetoothFindFirstRadio_fn)                      \
  X(BluetoothFindNextRadio, Bth_BluetoothFindNextRadio_fn)                        \
  X(BluetoothFindRadioClose, Bth_BluetoothFindRadioClose_fn)                      \
  X(BluetoothGetDeviceInfo, Bth_BluetoothGetDeviceInfo_fn)                        \
  X(BluetoothGetRadioInfo, Bth_BluetoothGetRadioInfo_fn)                          \
  X(BluetoothRegisterForAuthentication, BthUnusedFn)                              \
  X(BluetoothUnregisterAuthentication, BthUnusedFn)                               \
  X(BluetoothSendAuthenticationResponse, BthUnusedFn)                             \
  X(BluetoothRemoveDevice, Bth_BluetoothRemoveDevice_fn)                          \
  X(BluetoothSetServiceState, BthUnusedFn)                                        \
  X(BluetoothUpdateDeviceRecord, Bth_BluetoothUpdateDeviceRecord_fn)              \
  X(BluetoothAuthenticateDevice, Bth_BluetoothAuthenticateDevice_fn)              \
  X(BluetoothSdpGetAttributeValue, BthUnusedFn)                                   \
  X(BluetoothIsDiscoverable, Bth_BluetoothIsDiscoverable_fn)                      \
  X(BluetoothIsConnectable, Bth_BluetoothIsConnectable_fn)                        \
  X(BluetoothEnableDiscovery, Bth_BluetoothEnableDiscovery_fn)                    \
  X(BluetoothEnableIncomingConnections, Bth_BluetoothEnableIncomingConnections_fn)

#define BTH_BLUESOLEIL_ENTRIES(X)                                   \
  X(BT_InitializeLibrary, Bts_BT_InitializeLibrary_fn)              \
  X(BT_IsBlueSoleilStarted, Bts_BT_IsBlueSoleilStarted_fn)          \
  X(BT_StartBluetooth, Bts_BT_StartBluetooth_fn)                    \
  X(BT_IsBluetoothReady, Bts_BT_IsBluetoothReady_fn)                \
  X(BT_UninitializeLibrary, Bts_BT_UninitializeLibrary_fn)          \
  X(BT_InquireDevices, Bts_BT_InquireDevices_fn)                    \
  X(BT_GetRemoteDeviceInfo, Bts_BT_GetRemoteDeviceInfo_fn)          \
  X(BT_BrowseServices, Bts_BT_BrowseServices_fn)                    \
  X(BT_GetLocalDeviceInfo, Bts_BT_GetLocalDeviceInfo_fn)            \
  X(BT_SetLocalDeviceInfo, Bts_BT_SetLocalDeviceInfo_fn)            \
  X(BT_DisconnectSPPExService, Bts_BT_DisconnectSPPExService_fn)    \
  X(BT_ConnectSPPExService, Bts_BT_ConnectSPPExService_fn)          \
  X(BT_PairDevice, BthUnusedFn)                                     \
  X(BT_StartSPPExService, BthUnusedFn)                              \
  X(BT_StopSPPExService, BthUnusedFn)                               \
  X(BT_RegisterCallback, BthUnusedFn)                               \
  X(BT_UnregisterCallback, BthUnusedFn)                             \
  X(BT_UnpairDevice, BthUnusedFn)                                   \
  X(BT_SearchSPPExServices, Bts_BT_SearchSPPExServices_fn)          \
  X(BT_ConnectService, BthUnusedFn)                                 \
  X(BT_DisconnectService, BthUnusedFn)                              \
  X(BT_SetRemoteDeviceInfo, BthUnusedFn)                            \
  X(BT_GetVersion, BthUnusedFn)

#define BTH_WIDCOMM_ENTRIES(X)                                                 \
  X(WD_IsDeviceReady, Wd_WD_IsDeviceReady_fn)                                  \
  X(WD_IsStackServerUp, Wd_WD_IsStackServerUp_fn)                              \
  X(WD_GetLocalDeviceVersionInfo, Wd_WD_GetLocalDeviceVersionInfo_fn)          \
  X(WD_GetLocalDeviceName, Wd_WD_GetLocalDeviceName_fn)                        \
  X(WD_SetLocalDeviceName, Wd_WD_SetLocalDeviceName_fn)                        \
  X(WD_Inquiry, Wd_WD_Inquiry_fn)                                              \
  X(WD_Discovery, Wd_WD_Discovery_fn)                                          \
  X(WD_CreateCOMPortAssociation, Wd_WD_CreateCOMPortAssociation_fn)            \
  X(WD_RemoveCOMPortAssociation, Wd_WD_RemoveCOMPortAssociation_fn)            \
  X(WD_Bond, Wd_WD_Bond_fn)                                                    \
  X(WD_BondQuery, Wd_WD_BondQuery_fn)                                          \
  X(WD_OpenServer, BthUnusedFn)                                                \
  X(WD_CloseServer, BthUnusedFn)                                               \
  X(WD_Write, BthUnusedFn)                                                     \
  X(WD_UnBond, Wd_WD_UnBond_fn)                                                \
  X(WD_IsRemoteDeviceConnected, Wd_WD_IsRemoteDeviceConnected_fn)              \
  X(WD_InitDLL, Wd_WD_InitDLL_fn)                                              \
  X(WD_FreeDLL, Wd_WD_FreeDLL_fn)                                              \
  X(WD_GetRemoteAddr, BthUnusedFn)                                             \
  X(WD_GetConnectionStats, BthUnusedFn)                                        \
  X(WD_GetVersion, BthUnusedFn)

#define BTH_TOSHIBA_ENTRIES(X)                                                  \
  X(BtOpenAPI, Tos_BtOpenAPI_fn)                                                \
  X(BtCloseAPI, Tos_BtCloseAPI_fn)                                              \
  X(BtExecBtMng, Tos_BtExecBtMng_fn)                                            \
  X(BtGetLocalInfo2, Tos_BtGetLocalInfo2_fn)                                    \
  X(BtSetLocalDeviceName, Tos_BtSetLocalDeviceName_fn)                          \
  X(BtGetLocalDeviceName, Tos_BtGetLocalDeviceName_fn)                          \
  X(BtGetClassOfDevice, Tos_BtGetClassOfDevice_fn)                              \
  X(BtGetDiscoverabilityMode, BthUnusedFn)                                      \
  X(BtGetConnectabilityMode, BthUnusedFn)                                       \
  X(BtDiscoverRemoteDevice2, Tos_BtDiscoverRemoteDevice2_fn)                    \
  X(BtMemFree, Tos_BtMemFree_fn)                                                \
  X(BtGetRemoteDeviceList2, Tos_BtGetRemoteDeviceList2_fn)                      \
  X(BtRemoveRemoteDevice, BthUnusedFn)                                          \
  X(BtConnectSDP, BthUnusedFn)                                                  \
  X(BtDisconnectSDP, BthUnusedFn)                                               \
  X(BtMakeServiceSearchPattern2, BthUnusedFn)                                   \
  X(BtServiceSearchAttribute2, Tos_BtServiceSearchAttribute2_fn)                \
  X(BtMakeAttributeIDList2, BthUnusedFn)                                        \
  X(BtAnalyzeServiceAttributeLists2, BthUnusedFn)                               \
  X(BtFreePBTANALYZEDATTRLIST2, BthUnusedFn)                                    \
  X(BtAnalyzeProtocolParameter2, BthUnusedFn)                                   \
  X(BtServiceSearchAttributeSDDB2, Tos_BtServiceSearchAttributeSDDB2_fn)        \
  X(BtRefreshSDDB2, BthUnusedFn)                                                \
  X(BtCreateCOMM, Tos_BtCreateCOMM_fn)                                          \
  X(BtDestroyCOMM, Tos_BtDestroyCOMM_fn)                                        \
  X(BtConnectCOMM2, Tos_BtConnectCOMM2_fn)                                      \
  X(BtDisconnectCOMM, Tos_BtDisconnectCOMM_fn)                                  \
  X(BtGetConnectionHandle, BthUnusedFn)                                         \
  X(BtGetLinkQuality, BthUnusedFn)                                              \
  X(BtAssignSCN, BthUnusedFn)                                                   \
  X(BtFreeSCN, BthUnusedFn)                                                     \
  X(BtGetCOMMInfoList2, Tos_BtGetCOMMInfoList2_fn)                              \
  X(BtMemAlloc, Tos_BtMemAlloc_fn)

#define BTH_RAPI_ENTRIES(X)                                                                  \
  X(CeRapiInit, BthUnusedFn) X(CeRapiUninit, Rapi_CeRapiUninit_fn)                           \
  X(CeFindAllFiles, BthUnusedFn) X(CeRapiFreeBuffer, BthUnusedFn) X(CeRapiInitEx, BthUnusedFn) \
  X(CeCreateDatabase, BthUnusedFn) X(CeDeleteDatabase, BthUnusedFn)                          \
  X(CeDeleteRecord, BthUnusedFn) X(CeFindFirstDatabase, BthUnusedFn)                         \
  X(CeFindNextDatabase, BthUnusedFn) X(CeOidGetInfo, BthUnusedFn)                            \
  X(CeOpenDatabase, BthUnusedFn) X(CeReadRecordProps, BthUnusedFn)                           \
  X(CeSeekDatabase, BthUnusedFn) X(CeSetDatabaseInfo, BthUnusedFn)                           \
  X(CeWriteRecordProps, BthUnusedFn) X(CeFindFirstFile, BthUnusedFn)                         \
  X(CeFindNextFile, BthUnusedFn) X(CeFindClose, BthUnusedFn)                                 \
  X(CeGetFileAttributes, BthUnusedFn) X(CeSetFileAttributes, BthUnusedFn)                    \
  X(CeCreateFile, BthUnusedFn) X(CeReadFile, BthUnusedFn) X(CeWriteFile, BthUnusedFn)        \
  X(CeCloseHandle, BthUnusedFn) X(CeFindAllDatabases, BthUnusedFn)                           \
  X(CeGetLastError, BthUnusedFn) X(GetRapiError, BthUnusedFn)                                \
  X(CeSetFilePointer, BthUnusedFn) X(CeSetEndOfFile, BthUnusedFn)                            \
  X(CeCreateDirectory, BthUnusedFn) X(CeRemoveDirectory, BthUnusedFn)                        \
  X(CeCreateProcess, BthUnusedFn) X(CeMoveFile, BthUnusedFn) X(CeCopyFile, BthUnusedFn)      \
  X(CeDeleteFile, BthUnusedFn) X(CeGetFileSize, BthUnusedFn) X(CeRegOpenKeyEx, BthUnusedFn)  \
  X(CeRegEnumKeyEx, BthUnusedFn) X(CeRegCreateKeyEx, BthUnusedFn)                            \
  X(CeRegCloseKey, BthUnusedFn) X(CeRegDeleteKey, BthUnusedFn)                               \
  X(CeRegEnumValue, BthUnusedFn) X(CeRegDeleteValue, BthUnusedFn)                            \
  X(CeRegQueryInfoKey, BthUnusedFn) X(CeRegQueryValueEx, BthUnusedFn)                        \
  X(CeRegSetValueEx, BthUnusedFn) X(CeGetStoreInformation, BthUnusedFn)                      \
  X(CeGetSystemMetrics, BthUnusedFn) X(CeGetDesktopDeviceCaps, BthUnusedFn)                  \
  X(CeGetSystemInfo, BthUnusedFn) X(CeSHCreateShortcut, BthUnusedFn)                         \
  X(CeSHGetShortcutTarget, BthUnusedFn) X(CeCheckPassword, BthUnusedFn)                      \
  X(CeGetFileTime, BthUnusedFn) X(CeSetFileTime, BthUnusedFn)                                \
  X(CeGetVersionEx, BthUnusedFn) X(CeGetWindow, BthUnusedFn)                                 \
  X(CeGetWindowLong, BthUnusedFn) X(CeGetWindowText, BthUnusedFn)                            \
  X(CeGetClassName, BthUnusedFn) X(CeGlobalMemoryStatus, BthUnusedFn)                        \
  X(CeGetSystemPowerStatusEx, BthUnusedFn)

#endif /* TESSARO_BTHSTACKS_BTHSTACKNAMES_H */
