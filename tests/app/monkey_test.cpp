// Thousands of random user actions on the real window, each followed by the checks a careful
// user's eye would make. KESTRIX_MONKEY_SEED and KESTRIX_MONKEY_ACTIONS choose another or a
// longer run; a failure names the seed, the action and the actions before it, so it replays.

#include "currentcell.h"
#include "windowfixture.h"

#include "app/formmain.h"
#include "app/sizefinder.h"
#include "refdata/datasource.h"
#include "refdata/referencedata.h"
#include "ui/look.h"
#include "ui/tabcontrol.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

using tk::ui::TabControl;

namespace {

// Seed used when KESTRIX_MONKEY_SEED is unset, is not a number or is not above zero. A fixed seed
// makes every default run draw the same sequence of choices from random_.
constexpr quint32 kDefaultSeed = 20240611;
// Action count used when KESTRIX_MONKEY_ACTIONS is unset or not positive. It is also the threshold
// for the coverage check at the end of randomUserActions: shorter runs skip it.
constexpr int kDefaultActions = 5000;

// Parses the variable as a 64-bit integer and falls back when parsing fails or the value is zero
// or negative. For example, "abc" and "-3" both give the fallback, and "12000" gives 12000.
int envNumber(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return int(ok && value > 0 ? value : fallback);
}

// The last actions, kept in fixed buffers so that a fatal signal can still print them.
class Trace {
public:
    // Only the last 20 notes are kept. Note 21 overwrites the slot of note 1.
    static constexpr int kLength = 20;

    // Formats the header once per action. The replay hint sets KESTRIX_MONKEY_ACTIONS to the
    // current action, so a replay stops at the action that failed. snprintf cuts the text at the
    // 200-byte buffer.
    void begin(quint32 seed, int action, int total) {
        std::snprintf(head_.data(), head_.size(),
                      "monkey: seed %u, action %d of %d (replay with KESTRIX_MONKEY_SEED=%u "
                      "KESTRIX_MONKEY_ACTIONS=%d); last actions:\n",
                      seed, action, total, seed, action);
    }
    // Writes into slot next_ and then advances it modulo kLength. A line longer than its 240-byte
    // slot is cut by snprintf. Several notes may carry the same action number, because type()
    // notes a Return press separately.
    void add(int action, const QString& what) {
        std::snprintf(lines_[std::size_t(next_)].data(), lines_[0].size(), "  %5d %s\n", action,
                      what.toUtf8().constData());
        next_ = (next_ + 1) % kLength;
    }
    // Async-signal-safe: write(2) of ready-made text.
    void write(int fd) const {
        // The header goes out first, then the slots from next_, which holds the oldest note, round
        // to the newest. Slots never written are zero-filled, so they print nothing.
        ssize_t ignored = ::write(fd, head_.data(), std::strlen(head_.data()));
        for (int k = 0; k < kLength; ++k) {
            // Worked example: after 23 notes next_ is 3. Slot 3 holds note 4, so notes 4 to 20
            // print first, then slots 0 to 2 with notes 21 to 23.
            const char* line = lines_[std::size_t((next_ + k) % kLength)].data();
            ignored = ::write(fd, line, std::strlen(line));
        }
        (void)ignored;
    }
    // Same oldest-first order as write(), but built as a QString for the QFAIL message when a
    // check fails without a crash.
    QString text() const {
        QString all = QString::fromUtf8(head_.data());
        for (int k = 0; k < kLength; ++k)
            all += QString::fromUtf8(lines_[std::size_t((next_ + k) % kLength)].data());
        return all;
    }

private:
    // Zero-initialised, so the header reads as empty until begin() runs.
    std::array<char, 200> head_{};
    // Fixed arrays rather than QStrings, so that write() only has to copy bytes that are already
    // formatted.
    std::array<std::array<char, 240>, kLength> lines_{};
    // Index of the slot the next note overwrites, which is also the oldest kept note.
    int next_ = 0;
};

// Global so that onFatalSignal, a plain function with no test object, can reach it.
Trace gTrace;
// The crash signals whose handler prints the trace before the crash is reported.
constexpr std::array kFatalSignals{SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
// The handler each signal had before initTestCase. Entry i belongs to kFatalSignals[i], and
// cleanupTestCase restores them in the same order.
std::array<struct sigaction, kFatalSignals.size()> gPreviousHandlers{};

// A crash still says what led to it, then the previous handler reports it as usual.
void onFatalSignal(int signal) {
    // Prints the trace to standard error first, while the process still runs.
    gTrace.write(STDERR_FILENO);
    // Puts back the previous handler for this signal only, so the raise below reaches it rather
    // than this function again.
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal)
            sigaction(signal, &gPreviousHandlers[i], nullptr);
    }
    // No SA_NODEFER flag is set, so the signal is blocked while this handler runs. The raised
    // signal stays pending and is delivered to the restored handler once this function returns.
    raise(signal);
}

// A value shown as a number word: "nan", "inf", "infinity" (any case) as a whole word, or "∞".
// Words that merely contain those letters ("Min.", "information") do not count.
bool showsNonNumber(const QString& text) {
    // The infinity sign anywhere in the text counts, with no word boundary needed.
    if (text.contains(QChar(0x221E)))
        return true;
    // Index where the current run of letters began, or -1 while outside a word.
    qsizetype start = -1;
    // The loop runs one past the end so that a word ending the text is still closed and compared.
    // For example, "-inf" closes "inf" at i == 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool letter = i < text.size() && text[i].isLetter();
        if (letter && start < 0)
            start = i;
        if (!letter && start >= 0) {
            // The word is the letter run from start up to i. In "1.#INF" the run is "INF", which
            // matches case-insensitively. In "1E+15" the run is "E", and in "Infant" it is the
            // whole "Infant", so neither matches.
            const QStringView word = QStringView(text).mid(start, i - start);
            if (word.compare(u"nan", Qt::CaseInsensitive) == 0 ||
                word.compare(u"inf", Qt::CaseInsensitive) == 0 ||
                word.compare(u"infinity", Qt::CaseInsensitive) == 0)
                return true;
            // Leaves the word so that the next letter starts a new one.
            start = -1;
        }
    }
    return false;
}

// The offscreen platform says, for every list that opens, that it cannot grab the keyboard or
// raise a window; thousands of those would bury what matters.
QtMessageHandler gPreviousMessageHandler = nullptr;
// Drops only messages with this prefix and passes every other one to the handler saved by
// initTestCase.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        gPreviousMessageHandler(type, context, message);
}

// The key's name as QKeySequence prints it, for the trace lines.
QString keyName(Qt::Key key) {
    return QKeySequence(key).toString();
}

// A control by its name; a list's text field by its list's.
QString nameOf(const QWidget* w) {
    // Walks up the parents until one has an object name. The unnamed text field inside a combo box
    // therefore reports its combo's name. A null pointer, or a chain with no names, gives
    // "(none)".
    for (; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return QStringLiteral("(none)");
}

// Texts over 24 characters keep their first 16 and gain "...". Tabs and newlines are escaped so
// each trace entry stays on one line. For example, 10000 nines becomes "9999999999999999..."
// (10000 chars).
QString shortText(const QString& text) {
    QString shown = text.size() > 24 ? text.left(16) + QStringLiteral("...") : text;
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t")).replace('\n', QStringLiteral("\\n"));
    return QStringLiteral("\"%1\" (%2 chars)").arg(shown).arg(text.size());
}

// SHA-256 of the whole file. A file that cannot be opened gives an empty array, which
// randomUserActions rejects before the run so that two failed reads cannot compare equal.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Closes every message box as it appears, the way a user does (OK by mouse or by Enter), and
// keeps its text for the checks.
class BoxCloser : public QObject {
public:
    // Shares the test's generator, so whether a box is closed by mouse or by Enter is part of the
    // seeded sequence.
    explicit BoxCloser(QRandomGenerator& random) : random_(random) {}
    // Texts of the boxes shown since the last check. checkWindow reads them and clears them.
    QStringList texts;

protected:
    // Installed on the whole application, so it sees Show events of every QMessageBox. Any other
    // event or object is ignored.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box)
            return false;
        texts << box->text();
        // Two rolls in three close by mouse and one in three by Enter.
        const bool byMouse = random_.bounded(3) != 0;
        // Deferred to the event loop, so it runs once the box is up and waiting. The box is the
        // context object, so Qt drops the call if the box is destroyed first.
        QTimer::singleShot(0, box, [box, byMouse] {
            // A box with no OK button is rejected instead of clicked.
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (!ok)
                box->reject();
            else if (byMouse)
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        // Returning false lets the Show event go on to the box unchanged.
        return false;
    }

private:
    // A reference: the owning test keeps the generator alive as long as boxes_.
    QRandomGenerator& random_;
};

// A bound field pairs a line edit with the data source and column it shows. checkBoundFields
// requires its text to equal that column's cell in the source's current row.
struct BoundField {
    QLineEdit* field;
    tk::refdata::DataSource* source;
    QString column;
};
// A list whose item i must match row i + 1 of its data source. See checkBoundFields.
struct SizeList {
    QComboBox* list;
    tk::refdata::DataSource* source;
};

// Triangle modes: option button and the two quantities it shows (box, caption).
struct Quantity {
    const char* box;
    const char* caption;
};
// Position q in this array is bit 1 << q of the masks below. So a is 1, b is 2, c is 4, angle A is
// 8 and angle B is 16, matching the enum.
constexpr std::array<Quantity, 5> kTriangleQuantities{{{"TextRAside_a", "LabRA_inp_side_a"},
                                                       {"TextRAside_b", "LabRA_inp_side_b"},
                                                       {"TextRAside_c", "LabRA_inp_side_c"},
                                                       {"TextRA_angA", "LabRA_inp_angA"},
                                                       {"TextRA_angB", "LabRA_inp_angB"}}};
// Bit values for the mode masks, in the order of kTriangleQuantities.
enum { SideA = 1, SideB = 2, SideC = 4, AngA = 8, AngB = 16 };
// Every mode sets two bits, so exactly two quantities should show. For example, OptRA_Sb_A is 2 |
// 8 = 10, which shows TextRAside_b and TextRA_angA and hides the other three.
constexpr std::array<std::pair<const char*, int>, 9> kTriangleModes{{
    {"OptRA_ab", SideA | SideB},
    {"OptRA_ac", SideA | SideC},
    {"OptRA_bc", SideB | SideC},
    {"OptRA_Sa_A", SideA | AngA},
    {"OptRA_Sa_B", SideA | AngB},
    {"OptRA_Sb_A", SideB | AngA},
    {"OptRA_Sb_B", SideB | AngB},
    {"OptRA_Sc_A", SideC | AngA},
    {"OptRA_Sc_B", SideC | AngB},
}};

// Ratios: side, base, hypotenuse, each a box, its caption and its line over the picture.
constexpr std::array<std::array<const char*, 3>, 3> kTrigSides{{
    {"TextTrifun_side", "LabTrifun_Side", "LineSide"},
    {"TextTriFun_base", "LabTriFun_base", "LineBase"},
    {"TextTrifun_Hyp", "LabTriFun_Hyp", "LineHyp"},
}};
// Masks over the rows of kTrigSides: side is 1, base is 2, hypotenuse is 4. Sine is 1 | 4 = 5,
// which shows side and hypotenuse but not base.
constexpr std::array<std::pair<const char*, int>, 3> kRatios{
    {{"OptSine", 1 | 4}, {"OptCosine", 2 | 4}, {"OptTangent", 1 | 2}}};

// Index d here matches lists[d] and the fields txt?s(d+1) in checkSockets. For example,
// OptSW_SDrive_500 at d = 2 goes with ComboSDrive_500 and the fields txtKs3 to txtPs3.
constexpr std::array<const char*, 4> kDriveOptions{"OptSW_250", "OptSW_SDrive_375",
                                                   "OptSW_SDrive_500", "OptSW_SDrive_750"};

} // namespace

// Drives the window from WindowFixture (window_, openWindow, copyDatabase). It runs one long
// sequence of weighted random actions, and after each one a chain of checks. The first failing
// check ends the test with the trace.
class MonkeyTest : public QObject, fixture::WindowFixture {
    Q_OBJECT

    QTemporaryDir dir_;
    // The copied database. Its hash and modification time are compared before and after the run to
    // show the program never wrote to it.
    QString database_;
    // Seeded once in initTestCase. Every choice of action, control and text comes from it, and so
    // does BoxCloser's choice of mouse or key.
    QRandomGenerator random_;
    // Replaced by KESTRIX_MONKEY_SEED when that variable holds a positive number.
    quint32 seed_ = kDefaultSeed;
    // Replaced by KESTRIX_MONKEY_ACTIONS when that variable holds a positive number.
    int actions_ = kDefaultActions;
    // Number of the running action, starting at 1. It is 0 during the check made before the first
    // action.
    int action_ = 0;
    // Created and installed on qApp in initTestCase, removed again in cleanupTestCase.
    std::unique_ptr<BoxCloser> boxes_;
    // Receives the URLs the program opens, in place of a real browser. checkWindow compares its
    // count with the number of presses.
    fixture::UrlRecorder browser_;

    // The window's controls, found once.
    TabControl* tabs_ = nullptr;
    // Filled by findControls with every combo box that names a data source.
    std::vector<SizeList> lists_;
    // Line edits with no bound column that are not read-only. These are the boxes type() may pick.
    std::vector<QLineEdit*> editable_;
    // The four calculate buttons, found by name.
    std::vector<QPushButton*> calculate_;
    // Every radio button in the window.
    std::vector<QRadioButton*> options_;
    // Line edits with a kxDataField column, checked against their source's current row.
    std::vector<BoundField> fields_;
    // Every label, read by checkTexts after each action.
    std::vector<QLabel*> labels_;
    // Every line edit, including the text fields inside editable lists.
    std::vector<QLineEdit*> lineEdits_;
    // The drill grid; moveInGrid acts only while it is visible.
    QTableView* grid_ = nullptr;
    // The button that opens the web page; openWebPage presses it.
    QPushButton* web_ = nullptr;
    // checkTexts does not inspect this box.
    QLineEdit* driveBox_ = nullptr;

    // What the monkey itself typed last into each box: its own text is not the program's.
    std::map<QLineEdit*, QString> typed_;
    // Set by an action that knows its outcome; checked with the rest.
    int expectedTab_ = -1;
    // Running total of web-page presses. Every press must give exactly one URL in browser_.
    int expectedWebOpens_ = 0;
    // Cleared before each action. An action that sees its own outcome go wrong writes it here, and
    // checkWindow reports it before anything else.
    QString actionFailure_;
    // What the run reached, reported at the end.
    std::set<QObject*> touched_;
    // Pages that were current after a passing window check, for the closing report.
    std::set<int> pagesSeen_;
    // Message boxes seen over the run, for the report.
    int boxesSeen_ = 0;
    // Presses of calculate buttons, for the report.
    int presses_ = 0;

    // Controls by name, looked up once: the checks ask for the same ones after every action.
    mutable QHash<QString, QWidget*> named_;
    // QHash::operator[] inserts a null entry on a miss. A name not found is therefore looked up
    // again on the next call rather than cached as absent. The qobject_cast gives null when the
    // widget is not a T.
    template <typename T = QWidget> T* child(const QString& name) const {
        QWidget*& found = named_[name];
        if (!found)
            found = window_->findChild<QWidget*>(name);
        return qobject_cast<T*>(found);
    }
    // For the name tables, which hold Latin-1 C strings.
    template <typename T = QWidget> T* child(const char* name) const {
        return child<T>(QString::fromLatin1(name));
    }
    // Uniform in 0 to bound - 1.
    int rand(int bound) { return int(random_.bounded(bound)); }
    // True for rolls 0 to percent - 1, so chance(60) is true for 60 rolls in 100.
    bool chance(int percent) { return rand(100) < percent; }
    // The vector must not be empty. Every caller here checks for that first.
    template <typename T> T pickOne(const std::vector<T>& from) {
        return from[std::size_t(rand(int(from.size())))];
    }
    // Records the note under the running action's number.
    void note(const QString& what) { gTrace.add(action_, what); }

    // Only controls both visible and enabled can take input, so only those are offered to an
    // action.
    template <typename T> std::vector<T> shown(const std::vector<T>& all) const {
        std::vector<T> result;
        for (T w : all) {
            if (w->isVisible() && w->isEnabled())
                result.push_back(w);
        }
        return result;
    }
    // Lists are filtered by visibility alone; whether they are enabled is not checked.
    std::vector<QComboBox*> shownLists() const {
        std::vector<QComboBox*> result;
        for (const SizeList& l : lists_) {
            if (l.list->isVisible())
                result.push_back(l.list);
        }
        return result;
    }

    // --- texts the monkey types ---

    QString digits(int count) {
        // Builds count random decimal digits.
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + rand(10));
        return s;
    }
    QString ordinaryNumber() {
        // One roll in three gives a single digit 0 to 9, otherwise 0 to 199. Sixty percent gain
        // one to six decimals and five percent a leading plus. For example, "137.04".
        QString s = QString::number(rand(3) == 0 ? rand(10) : rand(200));
        if (chance(60))
            s += QLatin1Char('.') + digits(1 + rand(6));
        if (chance(5))
            s.prepend(QLatin1Char('+'));
        return s;
    }
    QString scientific() {
        // Exponent letters in both cases, E and D.
        static const char* letters = "EeDd";
        // Thirty percent are negative. The mantissa is one digit, a point and 0 to 16 more digits.
        QString s = chance(30) ? QStringLiteral("-") : QString();
        s += digits(1) + QLatin1Char('.') + digits(rand(17));
        s += QLatin1Char(letters[rand(4)]);
        // The exponent runs from -350 to 349, so many values lie beyond what a double can hold.
        const int exponent = rand(700) - 350;
        s += (exponent < 0 ? QStringLiteral("-")
              : chance(50) ? QStringLiteral("+")
                           : QString()) +
             QString::number(std::abs(exponent));
        // For example, "-3.14159D-210" or "7.e+301".
        return s;
    }
    QString longText() {
        // Each case is 10000 UTF-16 units. Case 1 is 2 + 9997 + 1 units. Case 2 has an exponent
        // thousands of digits long. Case 5 is one code point outside the Basic Multilingual Plane,
        // two units each, times 5000.
        switch (rand(7)) {
        case 0:
            return QString(10000, QLatin1Char('9'));
        case 1:
            return QStringLiteral("0.") + QString(9997, QLatin1Char('0')) + QStringLiteral("1");
        case 2:
            return QStringLiteral("1E") + QString(9998, QLatin1Char('9'));
        case 3:
            return QStringLiteral("&H") + QString(9998, QLatin1Char('F'));
        case 4:
            return QString(10000, QChar(0x00BD)); // ½
        case 5:
            return QString::fromUtf8("\xF0\x9F\x98\x80").repeated(5000); // emoji pairs
        default: {
            QString s;
            for (int i = 0; i < 10000; ++i)
                s += QChar(u' ' + rand(95));
            return s;
        }
        }
    }
    QString oddText() {
        // Exponent forms in E and D, &H and &O forms, signed zeros, blanks, malformed numbers,
        // number words, non-ASCII digits and signs, and texts with tabs or newlines.
        static const char* odd[] = {"1E308",
                                    "1E400",
                                    "-1E400",
                                    "1E-400",
                                    "1D308",
                                    "2d-308",
                                    "4.9E-324",
                                    "1E-320",
                                    "1.7976931348623157E308",
                                    "1.7976931348623159E308",
                                    "2.2250738585072014E-308",
                                    "&H7FFF",
                                    "&HFFFF",
                                    "&HFFFFFFFFFFFFFFFF",
                                    "&H10000000000000000",
                                    "&O777",
                                    "&o1777777777777777777777",
                                    "&O2000000000000000000000",
                                    "&H",
                                    "&",
                                    "&HG",
                                    "&O8",
                                    "89.99999999999999",
                                    "90",
                                    "90.0000000000001",
                                    "1E-15",
                                    "1E15",
                                    "123456789012345678",
                                    "0",
                                    "-0",
                                    "+0",
                                    "0.000",
                                    "-3",
                                    "-1E308",
                                    "-&H1",
                                    "",
                                    " ",
                                    "   ",
                                    "1 2",
                                    "12,5",
                                    "3.5mm",
                                    ".",
                                    "-",
                                    "+",
                                    "E5",
                                    "1e",
                                    "1e+",
                                    "1..2",
                                    "--1",
                                    "+-1",
                                    "abc",
                                    "nan",
                                    "NAN",
                                    "inf",
                                    "-inf",
                                    "infinity",
                                    "-infinity",
                                    "0x1p3",
                                    "1_000",
                                    "1e99999999999999999999",
                                    "1E-99999999999999999999",
                                    "1.0000000001",
                                    "1.000000000000001",
                                    "\xD9\xA3",                 // Arabic-Indic three
                                    "\xD9\xA1\xD9\xA2\xD9\xA3", // Arabic-Indic 123
                                    "\xC2\xBD",                 // one half
                                    "3\xC2\xBD",                // three and a half
                                    "\xF0\x9F\x98\x80",         // emoji
                                    "\xEF\xBC\x91\xEF\xBC\x92", // full-width 12
                                    "\xE2\x88\x9E",             // infinity sign
                                    "\xE2\x88\x92"
                                    "5", // minus sign, 5
                                    "\xC2\xA0"
                                    "1", // no-break space, 1
                                    "\t1\t",
                                    "1\n2",
                                    "\n"};
        // Each entry is equally likely, the empty string included.
        return QString::fromUtf8(odd[rand(int(std::size(odd)))]);
    }
    // Next to what another box of the page holds: sides a hair apart are where the
    // calculators meet their limits (a leg of almost nothing, a ratio of almost 1).
    QString nearOther(QLineEdit* box) {
        // Other shown boxes whose text is short enough to build on; the box being typed into is
        // left out.
        std::vector<QLineEdit*> others;
        for (QLineEdit* other : shown(editable_)) {
            if (other != box && other->text().size() < 40)
                others.push_back(other);
        }
        // With no other usable box the text is an ordinary number.
        if (others.empty())
            return ordinaryNumber();
        QString s = pickOne(others)->text();
        // Three variants. Append a point if missing, 0 to 15 zeros and a 1 ("12" can become
        // "12.0001"). Repeat the text exactly. Drop its last character ("12.5" becomes "12.").
        switch (rand(3)) {
        case 0:
            return s + (s.contains(QLatin1Char('.')) ? QString() : QStringLiteral(".")) +
                   QString(rand(16), QLatin1Char('0')) + QStringLiteral("1");
        case 1:
            return s;
        default:
            return s.isEmpty() ? s : s.left(s.size() - 1);
        }
    }
    // Of 100 rolls: 10 near another box, 40 ordinary numbers, 20 odd texts, 5 scientific, 5 runs
    // of 400 digits, 4 long texts, and 16 random printable strings of 0 to 29 characters. That
    // last kind can be empty.
    QString randomText(QLineEdit* box) {
        const int kind = rand(100);
        if (kind < 10)
            return nearOther(box);
        if (kind < 50)
            return ordinaryNumber();
        if (kind < 70)
            return oddText();
        if (kind < 75)
            return scientific();
        if (kind < 80)
            return digits(400);
        if (kind < 84)
            return longText();
        QString s;
        const int length = rand(30);
        for (int i = 0; i < length; ++i)
            s += QChar(u' ' + rand(95));
        return s;
    }

    // Keys for printable ASCII, an input-method commit for the rest (as a keyboard layout or
    // an input method delivers them).
    void typeText(QLineEdit* box, const QString& text) {
        // Splits the text into runs that are all below 0x7F or all not. Each ASCII run goes by key
        // clicks and each other run by one input-method commit. For example, "3½" types "3" and
        // then commits "½".
        qsizetype i = 0;
        while (i < text.size()) {
            // Control characters count as ASCII here. type() and findSize paste such texts instead
            // of calling this.
            const bool ascii = text[i].unicode() < 0x7F;
            qsizetype end = i;
            // Extends the run while characters stay on the same side of 0x7F.
            while (end < text.size() && (text[end].unicode() < 0x7F) == ascii)
                ++end;
            const QString run = text.mid(i, end - i);
            if (ascii) {
                QTest::keyClicks(box, run);
            } else {
                // The commit string is inserted at the cursor, as a composed character from an
                // input method would be.
                QInputMethodEvent commit;
                commit.setCommitString(run);
                QApplication::sendEvent(box, &commit);
            }
            i = end;
        }
    }

    // --- actions ---

    void expectTab(int index) { expectedTab_ = index; }

    // Each row of the tab control holds tabsPerRow tabs. Tab k sits at position k % tabsPerRow in
    // row rowOf(k), and that tab's centre is clicked.
    bool tabByMouse() {
        const int target = rand(tabs_->count());
        QTabBar* row = tabs_->row(tabs_->rowOf(target));
        note(QStringLiteral("click tab %1").arg(target));
        QTest::mouseClick(row, Qt::LeftButton, {},
                          row->tabRect(target % TabControl::tabsPerRow).center());
        // Clicking a tab must select it, whatever the row layout does afterwards.
        expectTab(target);
        return true;
    }
    // The shortcut is sent to whatever has the focus, or to the window when nothing does.
    bool tabByCtrlTab() {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        const int count = tabs_->count();
        const int current = tabs_->currentIndex();
        if (chance(50)) {
            note(QStringLiteral("Ctrl+Tab in %1").arg(nameOf(focus)));
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            // Forward wraps: from the last tab, Ctrl+Tab expects tab 0.
            expectTab((current + 1) % count);
        } else {
            note(QStringLiteral("Ctrl+Shift+Tab in %1").arg(nameOf(focus)));
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            // Backward wraps: from tab 0 it expects count - 1.
            expectTab((current + count - 1) % count);
        }
        return true;
    }
    // Arrow keys on the tab row are expected not to wrap.
    bool tabByArrow() {
        static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        const Qt::Key key = keys[rand(4)];
        // The focus goes to the active row first, so the key reaches the tab bar and not the last
        // focused field.
        QTabBar* row = tabs_->activeRow();
        row->setFocus();
        note(QStringLiteral("arrow key %1 on the tab row").arg(keyName(key)));
        // Left and Up step back, Right and Down step forward.
        const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
        // Clamped to the ends: Left on the first tab expects it to stay selected.
        expectTab(std::clamp(tabs_->currentIndex() + step, 0, tabs_->count() - 1));
        QTest::keyClick(row, key);
        return true;
    }

    // Keys move the list's current item directly. checkBoundFields then requires its data source
    // to follow.
    bool listByKey() {
        const auto lists = shownLists();
        if (lists.empty())
            return false;
        static const Qt::Key keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                       Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
        QComboBox* list = pickOne(lists);
        const Qt::Key key = keys[rand(int(std::size(keys)))];
        note(QStringLiteral("key %1 on %2").arg(keyName(key)).arg(list->objectName()));
        touched_.insert(list);
        list->setFocus();
        QTest::keyClick(list, key);
        return true;
    }

    // Opens the list, moves in it with the arrow keys and picks (Return) or leaves (Escape).
    bool listPopupByKey() {
        const auto lists = shownLists();
        if (lists.empty())
            return false;
        QComboBox* list = pickOne(lists);
        touched_.insert(list);
        list->setFocus();
        const bool f4 = chance(50);
        QTest::keyClick(list, f4 ? Qt::Key_F4 : Qt::Key_Down,
                        f4 ? Qt::NoModifier : Qt::AltModifier);
        QAbstractItemView* view = list->view();
        // A list that did not open counts as an action taken, so act() does not fall back to a tab
        // click and the failure is reported.
        if (!view->isVisible()) {
            actionFailure_ = list->objectName() + QStringLiteral(" did not open its list");
            return true;
        }
        // Zero to five moves, down in 60 percent of runs.
        const int moves = rand(6);
        const bool down = chance(60);
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
        // The highlighted row is read before Return or Escape closes the view. It may be -1 when
        // nothing is highlighted.
        const int row = view->currentIndex().row();
        const bool pick = chance(80);
        note(QStringLiteral("open %1 by key, %2 x %3, %4 (row %5)")
                 .arg(list->objectName())
                 .arg(moves)
                 .arg(down ? "Down" : "Up")
                 .arg(pick ? "Return" : "Escape")
                 .arg(row));
        // Expected afterwards: the highlighted row on Return when there is one, otherwise the item
        // current before opening.
        const int before = list->currentIndex();
        QTest::keyClick(view, pick ? Qt::Key_Return : Qt::Key_Escape);
        if (view->isVisible())
            actionFailure_ = list->objectName() + QStringLiteral(" left its list open");
        else if (list->currentIndex() != (pick && row >= 0 ? row : before))
            actionFailure_ = QStringLiteral("%1 stands on item %2 after that")
                                 .arg(list->objectName())
                                 .arg(list->currentIndex());
        return true;
    }

    // Opens the list with the mouse and clicks an item: slow (the list waits out a double
    // click before it takes a release), so done now and then only.
    bool listPopupByMouse() {
        // Only lists on the current page can be picked.
        const auto lists = shownLists();
        if (lists.empty())
            return false;
        QComboBox* list = pickOne(lists);
        // The item is chosen before opening. A list with no items passes 0 to rand.
        const int item = rand(list->count());
        note(QStringLiteral("open %1 by mouse, click item %2").arg(list->objectName()).arg(item));
        touched_.insert(list);
        // Six pixels in from the right edge, at mid height, where the arrow button lies.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
        QAbstractItemView* view = list->view();
        // Waits up to 2000 ms for the popup to appear.
        if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000)) {
            actionFailure_ = list->objectName() + QStringLiteral(" did not open its list");
            return true;
        }
        const QModelIndex index = list->model()->index(item, 0);
        // Scrolls the item into view so its row has an on-screen rectangle to click.
        view->scrollTo(index);
        const QPoint at(view->viewport()->width() / 2, view->visualRect(index).center().y());
        // The list takes no release within a double-click time of opening unless the pointer
        // has moved; a user who clicks too soon clicks again.
        QTest::mouseMove(view->viewport(), at);
        // Up to five clicks. Each retry first waits one double-click interval, which initTestCase
        // sets to 40 ms. The loop stops as soon as the popup closes.
        for (int tries = 0; tries < 5 && view->isVisible(); ++tries) {
            if (tries > 0)
                QTest::qWait(QApplication::doubleClickInterval());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        }
        if (view->isVisible())
            actionFailure_ = list->objectName() + QStringLiteral(" left its list open");
        else if (list->currentIndex() != item)
            actionFailure_ = QStringLiteral("%1 stands on item %2, clicked %3")
                                 .arg(list->objectName())
                                 .arg(list->currentIndex())
                                 .arg(item);
        return true;
    }

    bool type() {
        // Only shown and enabled editable boxes can be picked.
        const auto boxes = shown(editable_);
        if (boxes.empty())
            return false;
        QLineEdit* box = pickOne(boxes);
        const QString text = randomText(box);
        touched_.insert(box);
        QString how;
        // Thirty percent click at a random x inside the box, which also places the caret.
        // Otherwise the box just gets the focus.
        if (chance(30)) {
            QTest::mouseClick(box, Qt::LeftButton, {},
                              QPoint(1 + rand(std::max(1, box->width() - 2)), box->height() / 2));
            how = QStringLiteral("click into");
        } else {
            box->setFocus();
        }
        // Mode 0 (10 percent) erases. Modes 1 and 2 (20 percent) paste. Modes 3 to 8 (60 percent)
        // select all and type. Mode 9 (10 percent) appends at the end.
        const int mode = rand(10);
        // Texts over 40 characters, or with control characters, go through the clipboard unless
        // the mode is an erase.
        const bool mustPaste =
            text.size() > 40 ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
        if (mode == 0) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, chance(50) ? Qt::Key_Backspace : Qt::Key_Delete);
            how += QStringLiteral(" erase");
        } else if (mustPaste || mode < 3) {
            QGuiApplication::clipboard()->setText(text);
            // Eighty percent of pastes replace the whole text; the rest insert at the caret.
            if (chance(80))
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            how += QStringLiteral(" paste ") + shortText(text);
        } else {
            if (mode < 9)
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            else
                QTest::keyClick(box, Qt::Key_End);
            typeText(box, text);
            how += (mode < 9 ? QStringLiteral(" type ") : QStringLiteral(" append ")) +
                   shortText(text);
        }
        note(nameOf(box) + QStringLiteral(": ") + how.trimmed());
        // Records what the box holds after the edit, not the generated text. If the program later
        // rewrites the box, the two differ and checkTexts inspects it.
        typed_[box] = box->text();
        // Fifteen percent end with Return, after recording. Any text the program then puts into
        // the box is checked.
        if (chance(15)) {
            note(QStringLiteral("  Return in %1").arg(nameOf(box)));
            QTest::keyClick(box, Qt::Key_Return);
        }
        return true;
    }

    // The size finder: Ctrl+F, a size in some notation or any odd text, Enter, Escape. What it
    // moves it moves through the lists' own Clicks, so every other check still holds.
    bool findSize() {
        // Ctrl+F goes to the focused widget, or to the window when nothing has focus.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
        QLineEdit* box = window_->sizeFinder()->box();
        // Unless the finder opened and took the focus, the rest of the action cannot run.
        if (!box->isVisible() || QApplication::focusWidget() != box) {
            actionFailure_ = QStringLiteral("Ctrl+F did not open the size finder");
            return true;
        }
        touched_.insert(box);
        static const char* sizes[] = {"1/4",   "#10", "10",  "M6",    "6 mm", ".250", "7/16",
                                      "1-1/4", "F",   "#29", "0.203", "2-0",  "M3.5", ".313"};
        // Sixty percent use a known size in one of several notations; the rest use any random
        // text.
        const QString text =
            chance(60) ? QString::fromLatin1(sizes[rand(int(std::size(sizes)))]) : randomText(box);
        // Select all, so the new text replaces the last size.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Same clipboard rule as in type().
        if (text.size() > 40 ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; })) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(box, text);
        }
        note(QStringLiteral("find size ") + shortText(text));
        // The page before Enter, which is the expected page when nothing is found.
        const int before = tabs_->currentIndex();
        QTest::keyClick(box, Qt::Key_Return);
        // The finder box is recorded like any typed box, so checkTexts skips it while it still
        // holds this text.
        typed_[box] = box->text();
        // A size found shows the first page named; otherwise the page stays.
        const QString said = window_->sizeFinder()->result()->text();
        // A successful result's first line must name the page now shown. For example, "... on
        // Decimal Equivalents" passes only while that tab is current.
        const QString first = tabs_->tabText(tabs_->currentIndex());
        if (said.startsWith(QStringLiteral("Found ")) &&
            !said.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral(" on ") + first))
            actionFailure_ = QStringLiteral("the finder shows %1 after: %2").arg(first, said);
        // Found keeps the page just checked. Not found expects the page from before Enter.
        expectTab(said.startsWith(QStringLiteral("Found ")) ? tabs_->currentIndex() : before);
        QTest::keyClick(box, Qt::Key_Escape);
        // After Escape the finder must be hidden.
        if (window_->sizeFinder()->isVisible())
            actionFailure_ = QStringLiteral("Escape left the size finder open");
        return true;
    }

    bool calculate() {
        // Only shown and enabled buttons can be pressed.
        const auto buttons = shown(calculate_);
        if (buttons.empty())
            return false;
        QPushButton* button = pickOne(buttons);
        touched_.insert(button);
        // Every press counts, by any means, for the closing report.
        ++presses_;
        // Half by mouse, a quarter by Space, and a quarter by Return or keypad Enter.
        switch (rand(4)) {
        case 0:
        case 1:
            note(QStringLiteral("click %1").arg(button->objectName()));
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case 2:
            note(QStringLiteral("Space on %1").arg(button->objectName()));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            break;
        default:
            note(QStringLiteral("Enter on %1").arg(button->objectName()));
            button->setFocus();
            QTest::keyClick(button, chance(50) ? Qt::Key_Return : Qt::Key_Enter);
            break;
        }
        return true;
    }

    bool chooseOption() {
        // Only shown and enabled options can be chosen.
        const auto buttons = shown(options_);
        if (buttons.empty())
            return false;
        QRadioButton* button = pickOne(buttons);
        touched_.insert(button);
        switch (rand(4)) {
        case 0:
            note(QStringLiteral("click %1 on its circle").arg(button->objectName()));
            // x = 6 lands on the indicator circle; the centre lands on the caption.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            break;
        case 1:
            note(QStringLiteral("click %1 on its caption").arg(button->objectName()));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            break;
        case 2:
            note(QStringLiteral("Space on %1").arg(button->objectName()));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            break;
        default: {
            // Arrow keys move the choice within the group.
            static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            const Qt::Key key = keys[rand(4)];
            note(QStringLiteral("arrow %1 on %2").arg(keyName(key)).arg(button->objectName()));
            button->setFocus();
            QTest::keyClick(button, key);
            break;
        }
        }
        return true;
    }

    bool moveInGrid() {
        // Returns false on other pages, so act() clicks a tab instead.
        if (!grid_->isVisible())
            return false;
        static const Qt::Key keys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                       Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[rand(int(std::size(keys)))];
        note(QStringLiteral("key %1 in the grid").arg(keyName(key)));
        grid_->setFocus();
        // Ctrl is held in 30 percent of presses.
        QTest::keyClick(grid_, key, chance(30) ? Qt::ControlModifier : Qt::NoModifier);
        return true;
    }

    bool moveFocus() {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        // Backwards in 40 percent of presses.
        const bool back = chance(40);
        note(QStringLiteral("%1 from %2").arg(back ? "Shift+Tab" : "Tab", nameOf(focus)));
        QTest::keyClick(focus, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        return true;
    }

    bool openWebPage() {
        note(QStringLiteral("press Tolvane on the Web"));
        // Counted before the press, so checkWindow requires exactly one URL in browser_ for it.
        ++expectedWebOpens_;
        if (chance(50)) {
            QTest::mouseClick(web_, Qt::LeftButton);
        } else {
            web_->setFocus();
            QTest::keyClick(web_, Qt::Key_Space);
        }
        return true;
    }

    // One action per call. A one-in-1000 roll presses the web button, and otherwise a weighted
    // pick chooses the kind.
    void act() {
        struct Kind {
            int weight;
            bool (MonkeyTest::*run)();
        };
        static const Kind kinds[] = {
            {8, &MonkeyTest::tabByMouse},     {5, &MonkeyTest::tabByCtrlTab},
            {4, &MonkeyTest::tabByArrow},     {16, &MonkeyTest::listByKey},
            {4, &MonkeyTest::listPopupByKey}, {1, &MonkeyTest::listPopupByMouse},
            {26, &MonkeyTest::type},          {16, &MonkeyTest::calculate},
            {12, &MonkeyTest::chooseOption},  {3, &MonkeyTest::moveInGrid},
            {3, &MonkeyTest::moveFocus},      {3, &MonkeyTest::findSize},
        };
        // The weights add up to 101, so typing (26) comes up about one time in four.
        int total = 0;
        for (const Kind& k : kinds)
            total += k.weight;
        // This roll is drawn on every action, even when it misses, so it is part of the seeded
        // sequence.
        if (rand(1000) == 0) { // now and then
            openWebPage();
            return;
        }
        // Worked example: a roll of 40 goes 32, 27, 23, 7, 3, 2 and then -24 at type(), so the
        // monkey types.
        int roll = rand(total);
        for (const Kind& k : kinds) {
            roll -= k.weight;
            if (roll < 0) {
                // Nothing of that kind on this page: go to another page instead.
                if (!(this->*k.run)())
                    tabByMouse();
                return;
            }
        }
    }

    // --- checks ---

    QString checkWindow() {
        // Checks run in order and the first failure is returned. The action's own failure and any
        // leftover modal or popup come before page and data checks.
        if (!window_->isVisible())
            return QStringLiteral("the window is gone");
        if (!actionFailure_.isEmpty())
            return actionFailure_;
        if (QWidget* modal = QApplication::activeModalWidget())
            return QStringLiteral("a modal window stayed open: ") + nameOf(modal);
        if (QWidget* popup = QApplication::activePopupWidget())
            return QStringLiteral("a popup stayed open: ") + nameOf(popup);
        const int current = tabs_->currentIndex();
        // Only actions that know their outcome set expectedTab_; the others leave it at -1.
        if (expectedTab_ >= 0 && current != expectedTab_)
            return QStringLiteral("tab %1 is selected, expected %2").arg(current).arg(expectedTab_);
        for (int i = 0; i < tabs_->count(); ++i) {
            // Exactly the current page must be visible and every other page hidden.
            if (tabs_->page(i)->isVisible() != (i == current))
                return QStringLiteral("page %1 %2 while tab %3 is selected")
                    .arg(i)
                    .arg(tabs_->page(i)->isVisible() ? "shows" : "is hidden")
                    .arg(current);
        }
        // Counted only after the tab checks pass.
        pagesSeen_.insert(current);
        if (browser_.opened.size() != expectedWebOpens_)
            return QStringLiteral("the web page was opened %1 times, pressed %2 times")
                .arg(browser_.opened.size())
                .arg(expectedWebOpens_);
        // Any error the reference data collected fails the run.
        const QStringList errors = window_->referenceData()->errors();
        if (!errors.isEmpty())
            return QStringLiteral("the reference data reported: ") + errors.join(QLatin1Char('\n'));
        // Each box is counted once. Its text must begin with "ERROR INPUT - " and show no number
        // word.
        for (const QString& text : std::as_const(boxes_->texts)) {
            ++boxesSeen_;
            if (!text.startsWith(QStringLiteral("ERROR INPUT - ")))
                return QStringLiteral("unexpected message box: ") + text;
            if (showsNonNumber(text))
                return QStringLiteral("a message box shows a non-number: ") + text;
        }
        // Cleared so that a box is not checked again after the next action.
        boxes_->texts.clear();
        return {};
    }

    // Number words must not appear in labels, in line edits the program filled, or in the current
    // text of fixed lists.
    QString checkTexts() const {
        for (QLabel* label : labels_) {
            if (showsNonNumber(label->text()))
                return QStringLiteral("%1 reads \"%2\"").arg(label->objectName(), label->text());
        }
        for (QLineEdit* box : lineEdits_) {
            if (box == driveBox_)
                continue;
            // A box still holding exactly what the monkey last put there shows the monkey's own
            // text, so it is skipped.
            const auto own = typed_.find(box);
            if (own != typed_.end() && own->second == box->text())
                continue;
            if (showsNonNumber(box->text()))
                return QStringLiteral("%1 holds %2").arg(nameOf(box), shortText(box->text()));
        }
        for (const SizeList& l : lists_) {
            // Editable lists are skipped here. Their text field is among lineEdits_, because
            // findChildren searches all descendants.
            if (!l.list->isEditable() && showsNonNumber(l.list->currentText()))
                return QStringLiteral("%1 reads \"%2\"")
                    .arg(l.list->objectName(), l.list->currentText());
        }
        return {};
    }

    // What the one checked option of a group shows; -1 when none or more than one is checked.
    template <std::size_t N>
    int chosen(const std::array<std::pair<const char*, int>, N>& options) const {
        // Returns the mask of the single checked option. For example, only OptCosine checked gives
        // 2 | 4 = 6. Two checked options return -1 at the second one, and none leaves -1.
        int shows = -1;
        for (const auto& [option, mask] : options) {
            if (child<QRadioButton>(option)->isChecked()) {
                if (shows >= 0)
                    return -1;
                shows = mask;
            }
        }
        return shows;
    }

    QString checkTriangle() const {
        // -1 means no triangle option, or more than one, is checked.
        const int mode = chosen(kTriangleModes);
        if (mode < 0)
            return QStringLiteral("not exactly one triangle mode is chosen");
        int visible = 0;
        for (std::size_t q = 0; q < kTriangleQuantities.size(); ++q) {
            auto* box = child(kTriangleQuantities[q].box);
            auto* caption = child(kTriangleQuantities[q].caption);
            // With mode 10, q = 1 (side b) and q = 3 (angle A) are wanted.
            const bool wanted = (mode & (1 << q)) != 0;
            // Counts boxes not hidden, for the closing count.
            visible += box->isHidden() ? 0 : 1;
            if (box->isHidden() == wanted)
                return QStringLiteral("%1 is %2 in this mode")
                    .arg(nameOf(box), wanted ? "hidden" : "shown");
            // A caption is enabled exactly when its box is shown.
            if (caption->isEnabled() != !box->isHidden())
                return QStringLiteral("%1 is %2 while its box is %3")
                    .arg(caption->objectName(), caption->isEnabled() ? "enabled" : "greyed",
                         box->isHidden() ? "hidden" : "shown");
        }
        // Each mode holds two bits, so two boxes must show.
        if (visible != 2)
            return QStringLiteral("%1 triangle boxes shown").arg(visible);
        return {};
    }

    QString checkTrig() const {
        // -1 means not exactly one ratio option is checked.
        const int mode = chosen(kRatios);
        if (mode < 0)
            return QStringLiteral("not exactly one ratio is chosen");
        for (std::size_t s = 0; s < kTrigSides.size(); ++s) {
            // Bit s of the ratio mask says whether row s of kTrigSides is in use.
            const bool wanted = (mode & (1 << s)) != 0;
            for (const char* name : kTrigSides[s]) {
                QWidget* w = child(name);
                // The caption, at index 1, is judged by whether it is enabled; the box and the
                // line are judged by whether they are hidden. With Tangent (1 | 2), all three of
                // the hypotenuse row must be off.
                const bool on = name == kTrigSides[s][1] ? w->isEnabled() : !w->isHidden();
                if (on != wanted)
                    return QStringLiteral("%1 is %2 for this ratio")
                        .arg(w->objectName(), on ? "on" : "off");
            }
        }
        return {};
    }

    QString checkSockets() const {
        // Exactly one drive option must be checked.
        int chosen = -1;
        for (std::size_t d = 0; d < kDriveOptions.size(); ++d) {
            if (child<QRadioButton>(kDriveOptions[d])->isChecked()) {
                if (chosen >= 0)
                    return QStringLiteral("two drives are chosen");
                chosen = int(d);
            }
        }
        if (chosen < 0)
            return QStringLiteral("no drive is chosen");
        static const char* lists[] = {"ComboSDrive_250", "ComboSDrive_375", "ComboSDrive_500",
                                      "ComboSDrive_750"};
        // Only the chosen drive's list and its five fields may be shown.
        for (int d = 0; d < 4; ++d) {
            QWidget* list = child(lists[d]);
            if (list->isHidden() == (d == chosen))
                return QStringLiteral("%1 is %2 with drive %3 chosen")
                    .arg(list->objectName(), list->isHidden() ? "hidden" : "shown")
                    .arg(chosen);
            for (const char letter : {'K', 'L', 'M', 'N', 'P'}) {
                // For example, letter K and d = 0 give "txtKs1".
                const QString name = QStringLiteral("txt%1s%2").arg(letter).arg(d + 1);
                QWidget* field = child(name);
                if (field->isHidden() == (d == chosen))
                    return QStringLiteral("%1 is %2 with drive %3 chosen")
                        .arg(name, field->isHidden() ? "hidden" : "shown")
                        .arg(chosen);
            }
        }
        return {};
    }

    QString checkBoundFields() const {
        for (const BoundField& f : fields_) {
            // A missing cell is taken as an empty text.
            const QString expected = fixture::currentCell(*f.source, f.column).value_or(QString());
            if (f.field->text() != expected)
                return QStringLiteral("%1 shows \"%2\"; %3 stands on row %4, where %5 is \"%6\"")
                    .arg(f.field->objectName(), f.field->text(), f.source->objectName())
                    .arg(f.source->currentRow())
                    .arg(f.column, expected);
        }
        for (const SizeList& l : lists_) {
            const int index = l.list->currentIndex();
            // Item i matches source row i + 1, so item 0 goes with row 1. A list with no current
            // item, index -1, fails.
            if (index < 0 || l.source->currentRow() != index + 1)
                return QStringLiteral("%1 stands on item %2 but its data source on row %3")
                    .arg(l.list->objectName())
                    .arg(index)
                    .arg(l.source->currentRow());
        }
        return {};
    }

    QString check() {
        // The window check runs first. The parts below run only while no failure has been found.
        QString failure = checkWindow();
        for (QString (MonkeyTest::*part)() const :
             {&MonkeyTest::checkTexts, &MonkeyTest::checkTriangle, &MonkeyTest::checkTrig,
              &MonkeyTest::checkSockets, &MonkeyTest::checkBoundFields}) {
            if (!failure.isEmpty())
                break;
            // The parts run in the order listed, and the first message wins.
            failure = (this->*part)();
        }
        return failure;
    }

    void findControls() {
        tabs_ = window_->tabs();
        const auto refData = window_->referenceData();
        // A combo box counts as a size list when its kxDataSource property names a source.
        for (QComboBox* list : window_->findChildren<QComboBox*>()) {
            const QString source = list->property("kxDataSource").toString();
            if (!source.isEmpty())
                lists_.push_back({list, refData->source(source)});
        }
        // findChildren searches all descendants, so the text fields inside editable lists are
        // collected here too.
        for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
            lineEdits_.push_back(box);
            // A kxDataField column makes a bound field. Otherwise a box that is not read-only is
            // one the monkey may type into.
            const QString column = box->property("kxDataField").toString();
            if (!column.isEmpty())
                fields_.push_back(
                    {box, refData->source(box->property("kxDataSource").toString()), column});
            else if (!box->isReadOnly())
                editable_.push_back(box);
        }
        // The four calculate buttons, looked up through the named cache.
        for (const char* name :
             {"CommandRightAng", "CommandTriFun", "CommandDecEqu_in", "CommandDecEqu_mm"})
            calculate_.push_back(child<QPushButton>(name));
        for (QRadioButton* option : window_->findChildren<QRadioButton*>())
            options_.push_back(option);
        for (QLabel* label : window_->findChildren<QLabel*>())
            labels_.push_back(label);
        // Grid, web button and drive box go through the same named cache as the checks.
        grid_ = child<QTableView>("DataGrid1");
        web_ = child<QPushButton>("Command1");
        driveBox_ = child<QLineEdit>("TxtSW_SDrive");
    }

private slots:
    void initTestCase() {
        // Applies the program's look to the application before any window is built.
        tk::ui::applyLook(*qApp);
        // The list's guard against a stray release after it opens; short keeps the run quick.
        QApplication::setDoubleClickInterval(40);
        // Both numbers are read before seeding, so a replay takes the same path through the run.
        seed_ = quint32(envNumber("KESTRIX_MONKEY_SEED", kDefaultSeed));
        actions_ = envNumber("KESTRIX_MONKEY_ACTIONS", kDefaultActions);
        // Seeded once, so every choice of the run follows from this one seed.
        random_.seed(seed_);

        // The eye of the checks: number words, not words that contain their letters.
        for (const char* shown : {"NaN", "Angle A = nan deg", "-inf", "a = Infinity", "1.#INF"})
            QVERIFY2(showsNonNumber(QString::fromLatin1(shown)), shown);
        for (const char* fine : {"Min.", "information", "Inches to Millimeters", "Infant", "1E+15"})
            QVERIFY2(!showsNonNumber(QString::fromLatin1(fine)), fine);

        // The run works on a copy in the temporary folder, hashed before and after.
        QVERIFY(copyDatabase(QStringLiteral(KESTRIX_TEST_DATABASE), dir_));
        // Path of the copied database, hashed at the start and end of randomUserActions.
        database_ = dir_.filePath("Tolvane-Kestrix.mdb");

        // QDesktopServices then calls browser_'s open slot for these schemes instead of starting a
        // browser.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser_, "open");
        // Installed before the window opens, so the offscreen platform's notices are filtered from
        // the start.
        gPreviousMessageHandler = qInstallMessageHandler(quietPlatform);
        boxes_ = std::make_unique<BoxCloser>(random_);
        // On qApp it sees Show events of every message box, wherever that box is created.
        qApp->installEventFilter(boxes_.get());

        // Zeroed, so sa_flags is 0: the handler stays installed and its own signal is blocked
        // while it runs.
        struct sigaction handler {};
        handler.sa_handler = onFatalSignal;
        sigemptyset(&handler.sa_mask);
        // The old action of each signal is saved at the same index for onFatalSignal and
        // cleanupTestCase.
        for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
            sigaction(kFatalSignals[i], &handler, &gPreviousHandlers[i]);
    }

    void cleanupTestCase() {
        // Restores everything initTestCase changed: signal handlers first, then the event filter,
        // the message handler and the URL handlers.
        for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
            sigaction(kFatalSignals[i], &gPreviousHandlers[i], nullptr);
        qApp->removeEventFilter(boxes_.get());
        qInstallMessageHandler(gPreviousMessageHandler);
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // Moves the working directory to the system temporary folder.
        QDir::setCurrent(QDir::tempPath());
    }

    void randomUserActions() {
        // Hash and modification time are taken before the window exists, so anything the window
        // does is caught.
        const QByteArray bytesBefore = fileHash(database_);
        const QDateTime mtimeBefore = QFileInfo(database_).lastModified();
        // A failed read gives an empty hash and would let two failed reads compare equal.
        QVERIFY(!bytesBefore.isEmpty());

        // Opens the window in the folder that holds the copied database.
        openWindow(dir_.path());
        // Any startup error is printed with the failure.
        QVERIFY2(window_->startupErrors().isEmpty(),
                 qPrintable(window_->startupErrors().join('\n')));
        // Pages may be built after the first paint; a user sees them all by then.
        QVERIFY(QTest::qWaitFor([this] { return child("txtKs4") && child("DataGrid1"); }));
        // Controls are collected once, after the pages exist.
        findControls();
        // Ten lists; 82 bound fields over the pages; nine triangle modes, three ratios and four
        // drives as options.
        QCOMPARE(lists_.size(), std::size_t(10));
        // 20 + 12 + 10 + 7 + 13 + 20 = 82 bound fields.
        QCOMPARE(fields_.size(), std::size_t(20 + 12 + 10 + 7 + 13 + 20));
        // 9 + 3 + 4 = 16 options.
        QCOMPARE(options_.size(), std::size_t(9 + 3 + 4));

        QElapsedTimer clock;
        clock.start();
        // Action 0 labels the check before the first action.
        gTrace.begin(seed_, 0, actions_);
        // The window must pass every check before any action, so a failure later belongs to an
        // action.
        if (const QString failure = check(); !failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("at start: ") + failure));
        // Numbering starts at 1. A failure at action n replays with KESTRIX_MONKEY_ACTIONS=n and
        // stops there.
        for (action_ = 1; action_ <= actions_; ++action_) {
            // The header is refreshed before the action, so a crash during it names this action.
            gTrace.begin(seed_, action_, actions_);
            // -1 means no tab is expected unless the action sets one.
            expectedTab_ = -1;
            // Cleared before each action, so an earlier failure is not reported again.
            actionFailure_.clear();
            act();
            // Fails with the check's message followed by the seed, the action number and the last
            // notes.
            if (const QString failure = check(); !failure.isEmpty())
                QFAIL(qPrintable(failure + QLatin1Char('\n') + gTrace.text()));
            // The window stays the active one, as it does for a user between actions.
            if (QApplication::activeWindow() != window_.get()) {
                // Reactivates the window and waits, so the next action's keys reach it.
                window_->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            }
        }
        // Measured before the window closes, for the report.
        const qint64 elapsed = clock.elapsed();

        // Never pressed EXIT: the window closes the way a test ends, not the way a user leaves.
        window_.reset();
        // Compared after the window is destroyed, so anything written while it closes also counts.
        QCOMPARE(fileHash(database_), bytesBefore);
        // The modification time must be unchanged as well as the bytes.
        QCOMPARE(QFileInfo(database_).lastModified(), mtimeBefore);
        // Hidden files are listed too; the folder must hold nothing but the database.
        QCOMPARE(
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"Tolvane-Kestrix.mdb"});
        // A full run works every list, box, button and option at least once.
        if (actions_ >= kDefaultActions)
            QCOMPARE(touched_.size(),
                     lists_.size() + editable_.size() + calculate_.size() + options_.size());
        // One summary line for the run: seed, actions, time, presses, boxes, pages seen and
        // controls worked.
        qInfo("monkey: seed %u, %d actions in %lld ms, %d presses of Calculate, %d message boxes, "
              "%d of 9 pages, %zu controls worked",
              seed_, actions_, elapsed, presses_, boxesSeen_, int(pagesSeen_.size()),
              touched_.size());
    }
};

// Creates the application and runs the slots in order: initTestCase, randomUserActions,
// cleanupTestCase.
QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
