// The chart's bytes. Two panels share the months axis: the remaining
// principal and the total interest as lines on one amount axis above, so
// that where they meet means they are equal, and the payment's principal
// part and interest as stacked areas below; every amount axis is on the
// left. The
// colours are from a palette that people with the common colour-vision
// deficiencies tell apart, and each series also differs in pattern or line
// style, so no reading depends on hue alone.
#include "report/chart.h"
#include "report/chartdata.h"

#include <cmath>
#include <cstring>

#include "loan/numtext.h"
#include "report/report.h"

namespace {

// Page geometry in SVG user units.
constexpr double WIDTH = 960, HEIGHT = 660;
constexpr double PLOT_LEFT = 100, PLOT_RIGHT = 860;
constexpr double LINES_TOP = 100, LINES_BOTTOM = 370;
constexpr double AREAS_TOP = 420, AREAS_BOTTOM = 590;
constexpr double MONTH_LABELS = 612;

// Points of the months axis a label may stand on, at most.
constexpr LONG MONTH_TICKS_MAX = 8;

const char *const BLUE = "#0072B2";       // 5.2:1 on white
const char *const VERMILLION = "#D55E00"; // 3.9:1 on white
const char *const INK = "#222222";
const char *const GRID = "#D0D0D0";
// Between groups of three digits in an amount tick: U+2009 THIN SPACE.
const char THIN_SPACE[] = "\xE2\x80\x89";

// Where the document goes.
struct Writer {
  PUTBYTES Put;
  void *Out;
};

void PutBytes(Writer *Out, const char *Bytes, std::size_t Size) {
  Out->Put(Out->Out, Bytes, Size);
}

void Put(Writer *Out, const char *Text) {
  PutBytes(Out, Text, std::strlen(Text));
}

// Text content or an attribute value: the XML specials as references.
void PutEscaped(Writer *Out, const char *Text, std::size_t Size) {
  std::size_t Plain = 0;
  for (std::size_t I = 0; I < Size && Text[I] != '\0'; ++I) {
    const char *Reference = Text[I] == '&'   ? "&amp;"
                            : Text[I] == '<' ? "&lt;"
                            : Text[I] == '>' ? "&gt;"
                            : Text[I] == '"' ? "&quot;"
                                             : nullptr;
    if (!Reference)
      continue;
    PutBytes(Out, Text + Plain, I - Plain);
    Put(Out, Reference);
    Plain = I + 1;
  }
  PutBytes(Out, Text + Plain, strnlen(Text + Plain, Size - Plain));
}

void PutFixed(Writer *Out, double Value, int Decimals) {
  char Text[FIXED_TEXT_MAX];
  PutBytes(Out, Text, FormatFixed(Value, Decimals, Text));
}

// An amount tick: its digits before the point in groups of three, a thin
// space between them ("250 000", "-1 500.50").
void PutGrouped(Writer *Out, double Value, int Decimals) {
  char Text[FIXED_TEXT_MAX];
  std::size_t Length = FormatFixed(Value, Decimals, Text);
  std::size_t Start = Text[0] == '-' ? 1 : 0;
  std::size_t Digits = Start;
  while (Digits < Length && Text[Digits] >= '0' && Text[Digits] <= '9')
    ++Digits;
  PutBytes(Out, Text, Start);
  for (std::size_t I = Start; I < Digits; ++I) {
    if (I > Start && (Digits - I) % 3 == 0)
      Put(Out, THIN_SPACE);
    PutBytes(Out, Text + I, 1);
  }
  PutBytes(Out, Text + Digits, Length - Digits);
}

void PutCount(Writer *Out, LONG Count) {
  PutFixed(Out, (double)Count, 0);
}

// A coordinate, to a tenth of a unit.
void PutCoord(Writer *Out, double Value) {
  PutFixed(Out, Value, 1);
}

void PutPoint(Writer *Out, double X, double Y) {
  PutCoord(Out, X);
  Put(Out, ",");
  PutCoord(Out, Y);
}
// Where Value stands between Top (at Hi) and Bottom (at Lo). Halves keep
// the span of any two doubles finite.
double YOf(const CHARTAXIS *A, double Value, double Top, double Bottom) {
  double Share = (Value / 2 - A->Lo / 2) / (A->Hi / 2 - A->Lo / 2);
  return Bottom - Share * (Bottom - Top);
}

double XOf(const CHARTFIGURES *F, LONG I) {
  if (F->Rows <= 1)
    return (PLOT_LEFT + PLOT_RIGHT) / 2;
  return PLOT_LEFT + (PLOT_RIGHT - PLOT_LEFT) * (double)I / (double)(F->Rows - 1);
}

// Ticks and labels of one amount axis at the plot's left; the grid lines
// run across the plot.
void PutAxis(Writer *Out, const CHARTAXIS *A, double Top, double Bottom, const char *Caption) {
  Put(Out, "<g class=\"axis-left\" text-anchor=\"end\">\n");
  double First = std::ceil(A->Lo / A->Step), Last = std::floor(A->Hi / A->Step);
  for (double K = First; K <= Last; ++K) {
    double Value = K * A->Step;
    if (!std::isfinite(Value))
      continue;
    double Y = YOf(A, Value, Top, Bottom);
    Put(Out, "<line x1=\"");
    PutCoord(Out, PLOT_LEFT);
    Put(Out, "\" x2=\"");
    PutCoord(Out, PLOT_RIGHT);
    Put(Out, "\" y1=\"");
    PutCoord(Out, Y);
    Put(Out, "\" y2=\"");
    PutCoord(Out, Y);
    Put(Out, "\" stroke=\"");
    Put(Out, GRID);
    Put(Out, "\"/>\n");
    Put(Out, "<text class=\"tick\" x=\"");
    PutCoord(Out, PLOT_LEFT - 8);
    Put(Out, "\" y=\"");
    PutCoord(Out, Y + 4);
    Put(Out, "\">");
    PutGrouped(Out, Value, A->Decimals);
    Put(Out, "</text>\n");
  }
  Put(Out, "<text class=\"caption\" text-anchor=\"start\" x=\"");
  PutCoord(Out, PLOT_LEFT);
  Put(Out, "\" y=\"");
  PutCoord(Out, Top - 12);
  Put(Out, "\">");
  PutEscaped(Out, Caption, std::strlen(Caption));
  Put(Out, "</text>\n</g>\n");
}

// Months between two labelled ticks: the first of these that gives at most
// MONTH_TICKS_MAX labels. From a year on, ticks stand on Januaries of years
// that are a multiple of the step in years.
LONG MonthStep(LONG Rows) {
  static const LONG Steps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000, 12000};
  for (LONG Step : Steps)
    if ((Rows + Step - 1) / Step <= MONTH_TICKS_MAX)
      return Step;
  return Steps[sizeof Steps / sizeof Steps[0] - 1];
}

// Years are ticked as months below a year are: every Step-th row.
BOOL IsMonthTick(const CHARTFIGURES *F, const MORT *Mort, LONG I, LONG Step) {
  if (Step < 12 || F->fYears)
    return I % Step == 0;
  const char *Date = F->Label[I];
  if (std::strncmp(Date, Mort->MonthName[0], CCH_MONTHNAME - 1) != 0)
    return FALSE;
  double Year = ParseDouble(Date + CCH_MONTHNAME, nullptr);
  return std::fmod(Year, (double)(Step / 12)) == 0;
}

void PutMonthAxis(Writer *Out, const CHARTFIGURES *F, const MORT *Mort) {
  Put(Out, "<g class=\"axis-months\" text-anchor=\"middle\">\n");
  LONG Step = MonthStep(F->Rows);
  for (LONG I = 0; I < F->Rows; ++I) {
    if (!IsMonthTick(F, Mort, I, Step))
      continue;
    double X = XOf(F, I);
    const double Spans[2][2] = {
        {LINES_TOP, LINES_BOTTOM},
        {AREAS_TOP, AREAS_BOTTOM}
    };
    for (const auto &Span : Spans) {
      Put(Out, "<line x1=\"");
      PutCoord(Out, X);
      Put(Out, "\" x2=\"");
      PutCoord(Out, X);
      Put(Out, "\" y1=\"");
      PutCoord(Out, Span[0]);
      Put(Out, "\" y2=\"");
      PutCoord(Out, Span[1]);
      Put(Out, "\" stroke=\"");
      Put(Out, GRID);
      Put(Out, "\"/>\n");
    }
    Put(Out, "<text class=\"tick\" x=\"");
    PutCoord(Out, X);
    Put(Out, "\" y=\"");
    PutCoord(Out, MONTH_LABELS);
    Put(Out, "\">");
    PutEscaped(Out, F->Label[I], ROW_LABEL_MAX);
    Put(Out, "</text>\n");
  }
  Put(Out, "</g>\n");
}

void PutFrame(Writer *Out, double Top, double Bottom) {
  Put(Out, "<rect x=\"");
  PutCoord(Out, PLOT_LEFT);
  Put(Out, "\" y=\"");
  PutCoord(Out, Top);
  Put(Out, "\" width=\"");
  PutCoord(Out, PLOT_RIGHT - PLOT_LEFT);
  Put(Out, "\" height=\"");
  PutCoord(Out, Bottom - Top);
  Put(Out, "\" fill=\"none\" stroke=\"");
  Put(Out, INK);
  Put(Out, "\"/>\n");
}

// "Remaining Principal: 360 points, from 99900.45 in Feb 2025 to 0.00 in Jan 2055"
void PutSeriesTitle(Writer *Out, const CHARTFIGURES *F, const MORT *Mort, int Series, LONG Points) {
  Put(Out, "<title>");
  PutEscaped(Out, Mort->Title[Series + 1], CCH_COLTITLE);
  Put(Out, ": ");
  PutCount(Out, Points);
  Put(Out, Points == 1 ? " point" : " points");
  if (F->Rows > 0) {
    Put(Out, ", from ");
    PutEscaped(Out, F->First[Series], sizeof F->First[Series]);
    Put(Out, " in ");
    PutEscaped(Out, F->Label[0], ROW_LABEL_MAX);
    Put(Out, " to ");
    PutEscaped(Out, F->Last[Series], sizeof F->Last[Series]);
    Put(Out, " in ");
    PutEscaped(Out, F->Label[F->Rows - 1], ROW_LABEL_MAX);
  }
  Put(Out, "</title>\n");
}

// A series as one path through its kept figures, lifted over each word.
void PutLine(Writer *Out, const CHARTFIGURES *F, const MORT *Mort, int Series, const CHARTAXIS *A, const char *Id,
             const char *Colour, const char *Dashes) {
  LONG Points = 0;
  for (LONG K = 0; K < F->KeptCount; ++K)
    Points += !std::isnan(F->Value[Series][F->Kept[K]]);
  Put(Out, "<path id=\"");
  Put(Out, Id);
  Put(Out, "\" fill=\"none\" stroke=\"");
  Put(Out, Colour);
  Put(Out, "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"");
  if (Dashes) {
    Put(Out, " stroke-dasharray=\"");
    Put(Out, Dashes);
    Put(Out, "\"");
  }
  Put(Out, " d=\"");
  const char *Separator = "M";
  for (LONG K = 0; K < F->KeptCount; ++K) {
    LONG I = F->Kept[K];
    double V = F->Value[Series][I];
    if (std::isnan(V)) {
      if (*Separator == ' ')
        Separator = " M";
      continue;
    }
    Put(Out, Separator);
    PutPoint(Out, XOf(F, I), YOf(A, V, LINES_TOP, LINES_BOTTOM));
    Separator = " L";
  }
  Put(Out, "\">\n");
  PutSeriesTitle(Out, F, Mort, Series, Points);
  Put(Out, "</path>\n");
}

// The stacked value of row I: the principal part alone (Upper PART), or
// with the interest on top (Upper INTEREST); NaN where a figure is a word.
double Stacked(const CHARTFIGURES *F, int Upper, LONG I) {
  double V = F->Value[PART][I];
  if (Upper == INTEREST)
    V += F->Value[INTEREST][I];
  return std::isfinite(V) ? V : NAN;
}

// One area between the stack's lower edge (0 for the principal part, the
// principal part for the interest) and its upper edge, closed over each
// stretch of rows without a word.
void PutArea(Writer *Out, const CHARTFIGURES *F, const MORT *Mort, int Upper, const CHARTAXIS *A, const char *Id,
             const char *Fill) {
  LONG Points = 0;
  for (LONG K = 0; K < F->KeptCount; ++K)
    Points += !std::isnan(Stacked(F, Upper, F->Kept[K]));
  Put(Out, "<path id=\"");
  Put(Out, Id);
  Put(Out, "\" fill=\"");
  Put(Out, Fill);
  Put(Out, "\" stroke=\"");
  Put(Out, Upper == PART ? BLUE : VERMILLION);
  Put(Out, "\" stroke-width=\"1\" d=\"");
  const char *Separator = "M";
  for (LONG K = 0; K < F->KeptCount;) {
    if (std::isnan(Stacked(F, Upper, F->Kept[K]))) {
      ++K;
      continue;
    }
    LONG End = K;
    while (End < F->KeptCount && !std::isnan(Stacked(F, Upper, F->Kept[End])))
      ++End;
    for (LONG J = K; J < End; ++J) {
      Put(Out, Separator);
      PutPoint(Out, XOf(F, F->Kept[J]), YOf(A, Stacked(F, Upper, F->Kept[J]), AREAS_TOP, AREAS_BOTTOM));
      Separator = " L";
    }
    for (LONG J = End; J-- > K;) {
      double Lower = Upper == PART ? 0.0 : Stacked(F, PART, F->Kept[J]);
      Put(Out, " L");
      PutPoint(Out, XOf(F, F->Kept[J]), YOf(A, Lower, AREAS_TOP, AREAS_BOTTOM));
    }
    Put(Out, " Z");
    Separator = " M";
    K = End;
  }
  Put(Out, "\">\n");
  PutSeriesTitle(Out, F, Mort, Upper, Points);
  Put(Out, "</path>\n");
}

// One legend entry at X: a short line or a swatch, then its name.
void PutLegend(Writer *Out, double X, const char *Name, const char *Sample) {
  Put(Out, "<g transform=\"translate(");
  PutCoord(Out, X);
  Put(Out, ",62)\">");
  Put(Out, Sample);
  Put(Out, "<text x=\"34\" y=\"5\">");
  PutEscaped(Out, Name, CCH_COLTITLE);
  Put(Out, "</text></g>\n");
}

void PutLegends(Writer *Out, const MORT *Mort) {
  Put(Out, "<g class=\"legend\">\n");
  PutLegend(Out, PLOT_LEFT, Mort->Title[3],
            "<line x1=\"0\" y1=\"0\" x2=\"28\" y2=\"0\" stroke=\"#0072B2\" stroke-width=\"2.5\"/>");
  PutLegend(Out, PLOT_LEFT + 200, Mort->Title[4],
            "<line x1=\"0\" y1=\"0\" x2=\"28\" y2=\"0\" stroke=\"#D55E00\" stroke-width=\"2.5\" "
            "stroke-dasharray=\"8 4\"/>");
  PutLegend(Out, PLOT_LEFT + 400, Mort->Title[1],
            "<rect x=\"0\" y=\"-7\" width=\"28\" height=\"14\" fill=\"#0072B2\" stroke=\"#0072B2\"/>");
  PutLegend(Out, PLOT_LEFT + 560, Mort->Title[2],
            "<rect x=\"0\" y=\"-7\" width=\"28\" height=\"14\" fill=\"url(#hatch)\" stroke=\"#D55E00\"/>");
  Put(Out, "</g>\n");
}

// What a reader of the description needs: the span of the schedule, where
// its lines start and end, any thinning and every figure left out.
void PutDescription(Writer *Out, const CHARTFIGURES *F, const MORT *Mort) {
  Put(Out, "<desc id=\"chart-desc\">");
  if (F->Rows == 0) {
    Put(Out, "Amortization schedule without payments.");
  } else {
    Put(Out, "Amortization schedule of ");
    PutCount(Out, F->Rows);
    if (F->fYears)
      Put(Out, F->Rows == 1 ? " year of payments in " : " years of payments from ");
    else
      Put(Out, F->Rows == 1 ? " monthly payment in " : " monthly payments from ");
    PutEscaped(Out, F->Label[0], ROW_LABEL_MAX);
    if (F->Rows > 1) {
      Put(Out, " to ");
      PutEscaped(Out, F->Label[F->Rows - 1], ROW_LABEL_MAX);
    }
    Put(Out, ". The remaining principal goes from ");
    PutEscaped(Out, F->First[REMAINING], sizeof F->First[REMAINING]);
    Put(Out, " to ");
    PutEscaped(Out, F->Last[REMAINING], sizeof F->Last[REMAINING]);
    Put(Out, "; the total interest reaches ");
    PutEscaped(Out, F->Last[TOTAL], sizeof F->Last[TOTAL]);
    Put(Out, ".");
  }
  if (F->KeptCount < F->Rows) {
    Put(Out, " Drawn through ");
    PutCount(Out, F->KeptCount);
    Put(Out, " of the rows: the first, the last, and in each stretch those where a figure is lowest or highest.");
  }
  BOOL fWords = FALSE;
  for (int S = 0; S < SERIES; ++S) {
    if (F->WordRows[S] == 0)
      continue;
    Put(Out, fWords ? "; " : " Left out of the axes, because the report shows them as words: ");
    fWords = TRUE;
    PutEscaped(Out, Mort->Title[S + 1], CCH_COLTITLE);
    Put(Out, " in ");
    PutCount(Out, F->WordRows[S]);
    Put(Out, F->WordRows[S] == 1 ? " row (" : " rows (");
    const char *Between = "";
    for (int W = 0; W < CHART_WORD_COUNT; ++W)
      if (F->WordMask[S] & (1u << W)) {
        Put(Out, Between);
        Put(Out, CHART_WORDS[W]);
        Between = ", ";
      }
    Put(Out, ")");
  }
  if (fWords)
    Put(Out, ".");
  Put(Out, "</desc>\n");
}

const char HEAD[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"960\" height=\"660\" viewBox=\"0 0 960 660\" "
    "role=\"img\" aria-labelledby=\"chart-title chart-desc\" "
    "font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"13\" fill=\"#222222\">\n";

const char DEFS[] = "<defs>\n"
                    "<pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\">"
                    "<rect width=\"8\" height=\"8\" fill=\"#FFFFFF\"/>"
                    "<path d=\"M-2,2 L2,-2 M0,8 L8,0 M6,10 L10,6\" stroke=\"#D55E00\" stroke-width=\"2\"/>"
                    "</pattern>\n"
                    "</defs>\n"
                    "<rect width=\"960\" height=\"660\" fill=\"#FFFFFF\"/>\n";

void PutChart(Writer *Out, const CHARTFIGURES *F, const SCHEDULEHEAD *Head) {
  const MORT *Mort = Head->Mort;
  static_assert(WIDTH == 960 && HEIGHT == 660, "the head names the page size");
  char Summary[REPORT_SUMMARY_LINE_MAX];
  std::size_t SummaryLength = FormatReportSummaryLine(Mort, Summary);
  Put(Out, HEAD);
  Put(Out, "<title id=\"chart-title\">Amortization chart. ");
  PutEscaped(Out, Summary, SummaryLength);
  Put(Out, "</title>\n");
  PutDescription(Out, F, Mort);
  Put(Out, DEFS);
  Put(Out, "<text class=\"summary\" x=\"480\" y=\"32\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\" "
           "xml:space=\"preserve\">");
  PutEscaped(Out, Summary, SummaryLength);
  Put(Out, "</text>\n");
  if (Head->pszExtras) {
    Put(Out, "<text class=\"extras\" x=\"480\" y=\"50\" text-anchor=\"middle\" xml:space=\"preserve\">");
    PutEscaped(Out, Head->pszExtras, std::strlen(Head->pszExtras));
    Put(Out, "</text>\n");
  }
  PutLegends(Out, Mort);

  static_assert(CCH_SCHEDULEKEY <= CCH_COLTITLE, "a caption is a column title or a summary key");
  char Lines[2 * CCH_COLTITLE + sizeof " and "];
  SINK Caption = {Lines, sizeof Lines, 0};
  SinkText(&Caption, Mort->Title[3]);
  SinkText(&Caption, " and ");
  SinkText(&Caption, Mort->Title[4]);
  SinkEnd(&Caption);
  CHARTAXIS Amounts = ChartAxisOfBoth(F, REMAINING, TOTAL);
  CHARTAXIS Payment = ChartAxisOf(F, PART, INTEREST);
  PutAxis(Out, &Amounts, LINES_TOP, LINES_BOTTOM, Lines);
  PutAxis(Out, &Payment, AREAS_TOP, AREAS_BOTTOM, Mort->szScheduleKey[3]);
  PutMonthAxis(Out, F, Mort);

  PutArea(Out, F, Mort, PART, &Payment, "principal-part", BLUE);
  PutArea(Out, F, Mort, INTEREST, &Payment, "interest", "url(#hatch)");
  PutLine(Out, F, Mort, REMAINING, &Amounts, "remaining-principal", BLUE, nullptr);
  PutLine(Out, F, Mort, TOTAL, &Amounts, "total-interest", VERMILLION, "8 4");
  PutFrame(Out, LINES_TOP, LINES_BOTTOM);
  PutFrame(Out, AREAS_TOP, AREAS_BOTTOM);
  Put(Out, "</svg>\n");
}

} // namespace

BOOL WriteChartRows(const SCHEDULEHEAD *Head, ROWSOURCE *Rows, PUTBYTES Put, void *Out) {
  CHARTFIGURES F;
  if (!ReadChartFigures(&F, Rows))
    return FALSE;
  ThinChartFigures(&F);
  Writer To = {Put, Out};
  PutChart(&To, &F, Head);
  FreeChartFigures(&F);
  return TRUE;
}

BOOL WriteChart(const MORT *Mort, const MORTRECORD *First, NEXTROW Next, void *Rows, PUTBYTES Put, void *Out) {
  SCHEDULEHEAD Head = {Mort, nullptr, {}, nullptr, nullptr};
  TABLEROWS State;
  ROWSOURCE Source = TableRowSource(&State, First, Next, Rows, Mort->MonthName);
  return WriteChartRows(&Head, &Source, Put, Out);
}
