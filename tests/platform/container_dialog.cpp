// The test dialog: one template handed to the layer as the program's
// resources would be, run with the layer's default dialog processing.
#include "container_dialog.h"

#include <QAbstractItemView>

#include "platform/pmtest.h"
#include "platform/pmtest_qt.h"

namespace {

constexpr USHORT DLG_TEST = 1;

const DLGTITEM Items[] = {
    {WC_CONTAINER, "", CNR_TEST, WS_VISIBLE | WS_TABSTOP | CCS_SINGLESEL | CCS_MINIRECORDCORE, 0, 0, 200, 100, "Rows",
     nullptr},
};

const DLGTEMPLATE Dialog = {
    DLG_TEST, "Container", WS_CLIPSIBLINGS | FS_DLGBORDER, FCF_TITLEBAR | FCF_SYSMENU, 0, 0, 200,
    100,      Items,       sizeof Items / sizeof Items[0]};

const DLGTEMPLATE *const Dialogs[] = {&Dialog};
const RESOURCES Resources = {Dialogs, 1};

} // namespace

void ContainerTest::SetUp() {
  hab = WinInitialize(0);
  ASSERT_NE(hab, NULLHANDLE);
  hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, NULLHANDLE);
  PmTestReset();
  PmSetProgramResources(&Resources);
}

void ContainerTest::TearDown() {
  PmTestReset();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

void ContainerTest::RunDialog(const std::function<void(HWND)> &Steps) {
  PmTestOnDialogShown([&Steps](HWND Shown) {
    Steps(Shown);
    WinSendMsg(Shown, WM_CLOSE, nullptr, nullptr);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, NULLHANDLE, DLG_TEST, nullptr), ULONG(DID_CANCEL));
}

int RowCount(HWND Dialog) {
  auto *View = qobject_cast<QAbstractItemView *>(PmTestWidget(WinWindowFromID(Dialog, CNR_TEST)));
  return View && View->model() ? View->model()->rowCount() : -1;
}
