// The resource script: the main dialog's template, as data. Coordinates
// are dialog units, origin at the lower-left corner; the items are in
// creation order, which is also the tab order. The last two columns are
// for screen readers: the names of the controls that show no text of their
// own (each field after the radio button that is its caption, the months
// in words rather than "#"), and what choosing each radio button does.
#include "ui/Dialogs.h"
#include "ui/KorvaneRC.h"

namespace {

constexpr ULONG RADIO = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG FIELD = WS_VISIBLE | WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN;
constexpr ULONG BUTTON = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG SPIN = WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY;
constexpr ULONG TABLE = WS_VISIBLE | WS_TABSTOP | CCS_SINGLESEL | CCS_MINIRECORDCORE;

constexpr char SOLVES_PRINCIPAL[] = "Choosing it makes the principal the quantity that Compute solves for.";
constexpr char SOLVES_APR[] = "Choosing it makes the APR the quantity that Compute solves for.";
constexpr char SOLVES_MONTHS[] = "Choosing it makes the number of months the quantity that Compute solves for.";
constexpr char SOLVES_PAYMENT[] = "Choosing it makes the payment the quantity that Compute solves for.";

const DLGTITEM MainItems[] = {
    {WC_BUTTON,     "Principal",   RB_PRINCIPAL, RADIO | WS_GROUP,     4,   239, 61,  10,  nullptr,                 SOLVES_PRINCIPAL},
    {WC_BUTTON,     "APR",         RB_APR,       RADIO,                68,  239, 49,  10,  nullptr,                 SOLVES_APR      },
    {WC_BUTTON,     "# of Months", RB_MONTHS,    RADIO,                127, 239, 56,  10,  nullptr,                 SOLVES_MONTHS   },
    {WC_BUTTON,     "Payment",     RB_PAYMENT,   RADIO,                194, 239, 50,  10,  nullptr,                 SOLVES_PAYMENT  },
    {WC_ENTRYFIELD, "",            EF_PRINCIPAL, FIELD,                4,   226, 54,  8,   "Principal",             nullptr         },
    {WC_ENTRYFIELD, "",            EF_APR,       FIELD,                67,  226, 48,  8,   "APR",                   nullptr         },
    {WC_SPINBUTTON, "",            SPB_MONTHS,   SPIN,                 125, 224, 61,  12,  "Number of months",      nullptr         },
    {WC_ENTRYFIELD, "",            EF_PAYMENT,   FIELD,                198, 226, 45,  8,   "Payment",               nullptr         },
    {WC_BUTTON,     "Compute",     PB_COMPUTE,   BUTTON,               256, 240, 40,  11,  nullptr,                 nullptr         },
    {WC_BUTTON,     "Save",        PB_SAVE,      BUTTON | WS_DISABLED, 256, 229, 40,  11,  nullptr,                 nullptr         },
    {WC_CONTAINER,  "",            CNR_SCHEDULE, TABLE,                0,   0,   305, 218, "Amortization schedule", nullptr         },
    {WC_BUTTON,     "Exit",        DID_OK,       BUTTON,               256, 218, 40,  11,  nullptr,                 nullptr         },
};

const DLGTEMPLATE MainDialog = {
    DLG_MAIN,
    "Zelvaro",
    WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
    FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON,
    76,
    29,
    305,
    251,
    MainItems,
    sizeof MainItems / sizeof MainItems[0],
};

const DLGTEMPLATE *const Dialogs[] = {&MainDialog};

} // namespace

const RESOURCES ProgramResources = {Dialogs, sizeof Dialogs / sizeof Dialogs[0]};
