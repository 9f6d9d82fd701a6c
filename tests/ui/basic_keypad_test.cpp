// The keypad's view model without QML: every key rule of press, the sign change, the length
// limit, the keyboard mapping and what "=" records.
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "storage/executor.h"
#include "storage/file_system.h"
#include "storage/local_store.h"
#include "ui/basic_keypad_view_model.h"
#include "ui/local_data_model.h"
#include "ui_test_support.h"

using plotwright::ui::BasicKeypadViewModel;
using plotwright::ui::LocalDataModel;
namespace storage = plotwright::storage;

namespace {

// Space-separated key labels, so a table row reads like the keys pressed.
void pressAll(BasicKeypadViewModel& keypad, const QString& keys) {
    // SkipEmptyParts drops the empty strings that leading, trailing or doubled spaces leave, so an
    // empty keys cell presses nothing. Labels of several characters, such as "sin" or "AC", reach
    // press as one key.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        keypad.press(key);
    }
}

// The result is a reference into the controller's own data, not a snapshot. Tests call this again
// after more keys rather than hold on to an entry, because a new record takes over the front
// place.
const storage::LocalData::History& historyOf(
    const plotwright::ui::testing::ControllerHarness& store) {
    return store.model->controller().data().history();
}

}  // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first to fill the
// rows of its namesake. The checks use two spellings of the same input: expression() holds the
// plain form, such as "2*-3" and "pi", while displayText() and previousLine() show "2×−3" and "π".
// Expected values must use the spelling of the getter they are compared with.
class BasicKeypadTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty() {
        BasicKeypadViewModel keypad;
        // The "0" is only a placeholder in the display. The expression below it is empty, so a
        // first digit does not end up behind a zero.
        QCOMPARE(keypad.displayText(), QStringLiteral("0"));
        QCOMPARE(keypad.expression(), QString());
        QCOMPARE(keypad.previousLine(), QString());
        QVERIFY(!keypad.hasError());
        QVERIFY(!keypad.showingResult());
        QVERIFY(!keypad.scientific());
        // With no controller set there is nowhere to record to, and the keypad reports that from
        // the start. The calculation tests that follow still work in this state.
        QVERIFY(keypad.historyUnavailable());
    }

    // Each row gives the keys pressed on a new keypad and the state after the last one. An empty
    // error cell means that no error is expected.
    void press_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("showingResult");

        // Evaluating nothing is no error and leaves no previous line, unlike "=" on an incomplete
        // expression further down.
        QTest::newRow("= on empty") << "="
                                    << "0"
                                    << ""
                                    << "" << false;
        // The row has no "=", so the text is only collected and its odd ending is never parsed. It
        // shows that "xʸ" becomes ^ and that "a/b" gives the same sign as "÷".
        QTest::newRow("labels become tokens") << "7 × 8 ÷ 2 − 1 + π xʸ a/b %"
                                              << "7×8÷2−1+π^÷%"
                                              << ""
                                              << "" << false;
        // Each function key adds its name together with an opening bracket, and "√" is spelled
        // sqrt. The last two brackets come from the separate bracket keys.
        QTest::newRow("functions open a bracket") << "√ sin cos tan log ln abs ( )"
                                                  << "sqrt(sin(cos(tan(log(ln(abs(()"
                                                  << ""
                                                  << "" << false;
        QTest::newRow("keyboard characters") << "2 * 3 - 4 / 5 ^ 6"
                                             << "2×3−4÷5^6"
                                             << ""
                                             << "" << false;
        // In binary floating point this sum is 0.30000000000000004. Rounding to 15 significant
        // digits gives the "0.3" expected here.
        QTest::newRow("0.1+0.2") << "0 . 1 + 0 . 2 ="
                                 << "0.3"
                                 << "0.1+0.2 ="
                                 << "" << true;
        QTest::newRow("1/3") << "1 ÷ 3 ="
                             << "0.333333333333333"
                             << "1÷3 ="
                             << "" << true;
        QTest::newRow("2/3") << "2 ÷ 3 ="
                             << "0.666666666666667"
                             << "2÷3 ="
                             << "" << true;
        // To 15 significant digits the root is 1.41421356237310. The trailing zero is dropped,
        // which is why one digit fewer appears than in the neighbouring rows.
        QTest::newRow("root 2") << "√ 2 ) ="
                                << "1.4142135623731"
                                << "sqrt(2) ="
                                << "" << true;
        // The angle is taken in degrees: 30 radians would give about −0.988.
        QTest::newRow("sin 30") << "sin 3 0 ) ="
                                << "0.5"
                                << "sin(30) ="
                                << "" << true;
        // log is the base-10 logarithm, so 1000 gives 3. The natural one would give about 6.9.
        QTest::newRow("log 1000") << "log 1 0 0 0 ) ="
                                  << "3"
                                  << "log(1000) ="
                                  << "" << true;
        // 90 degrees converted to radians is not exactly π/2 in a double, so the cosine is a tiny
        // remainder. It is shown as it is, not rounded to 0, and its exponent carries the
        // display's minus sign.
        QTest::newRow("cos 90") << "cos 9 0 ) ="
                                << "6.12323399573677e−17"
                                << "cos(90) ="
                                << "" << true;
        // 10^15 has 16 digits, one more than the 15 that are shown, so it switches to exponent
        // form. The next row has exactly 15 digits and stays plain.
        QTest::newRow("10^15") << "1 0 xʸ 1 5 ="
                               << "1e+15"
                               << "10^15 ="
                               << "" << true;
        QTest::newRow("15 digits stay") << "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 ="
                                        << "123456789012345"
                                        << "123456789012345 ="
                                        << "" << true;
        // Small results change form between this row and the next: 0.0000001 becomes 1e−7, while
        // 0.000001 is still written out.
        QTest::newRow("1e-7") << "0 . 0 0 0 0 0 0 1 ="
                              << "1e−7"
                              << "0.0000001 ="
                              << "" << true;
        QTest::newRow("0.000001") << "0 . 0 0 0 0 0 1 ="
                                  << "0.000001"
                                  << "0.000001 ="
                                  << "" << true;
        QTest::newRow("pi shown as π") << "π ="
                                       << "3.14159265358979"
                                       << "π ="
                                       << "" << true;
        // A percent sign divides what precedes it by 100, so 50% is 0.5.
        QTest::newRow("percent") << "5 0 % ="
                                 << "0.5"
                                 << "50% ="
                                 << "" << true;

        // An operator pressed on a shown result keeps that result as its left operand. The text
        // counts as input again, so showingResult turns false, while the previous line stays until
        // the next successful "=".
        QTest::newRow("+ continues a result") << "1 + 2 = +"
                                              << "3+"
                                              << "1+2 ="
                                              << "" << false;
        QTest::newRow("− continues a result") << "1 + 2 = −"
                                              << "3−"
                                              << "1+2 ="
                                              << "" << false;
        QTest::newRow("× continues a result") << "1 + 2 = ×"
                                              << "3×"
                                              << "1+2 ="
                                              << "" << false;
        QTest::newRow("÷ continues a result") << "1 + 2 = ÷"
                                              << "3÷"
                                              << "1+2 ="
                                              << "" << false;
        QTest::newRow("xʸ continues a result") << "1 + 2 = xʸ"
                                               << "3^"
                                               << "1+2 ="
                                               << "" << false;
        QTest::newRow("% continues a result") << "1 + 2 = %"
                                              << "3%"
                                              << "1+2 ="
                                              << "" << false;
        // The second "=" works on 3×4, not on 1+2×4, which would give 9. The previous line then
        // names the continued calculation.
        QTest::newRow("continued result evaluates") << "1 + 2 = × 4 ="
                                                    << "12"
                                                    << "3×4 ="
                                                    << "" << true;
        // A key that begins an operand replaces the shown result instead of extending it,
        // otherwise this row would read 35. The rows down to the function key check the same rule
        // for the point, the bracket, π and sin.
        QTest::newRow("digit starts anew") << "1 + 2 = 5"
                                           << "5"
                                           << "1+2 ="
                                           << "" << false;
        QTest::newRow("point starts anew") << "1 + 2 = ."
                                           << "."
                                           << "1+2 ="
                                           << "" << false;
        QTest::newRow("bracket starts anew") << "1 + 2 = ("
                                             << "("
                                             << "1+2 ="
                                             << "" << false;
        QTest::newRow("π starts anew") << "1 + 2 = π"
                                       << "π"
                                       << "1+2 ="
                                       << "" << false;
        QTest::newRow("function starts anew") << "1 + 2 = sin"
                                              << "sin("
                                              << "1+2 ="
                                              << "" << false;
        // The second "=" does nothing while a result is showing. If it evaluated again, the
        // previous line would change to "2 =".
        QTest::newRow("= twice") << "1 + 1 = ="
                                 << "2"
                                 << "1+1 ="
                                 << "" << true;
        QTest::newRow("AC clears all") << "1 + 2 = 4 AC"
                                       << "0"
                                       << ""
                                       << "" << false;

        // Deleting on a result edits its digits: 13 loses the 3 and becomes the input "1". The
        // next row shows that this input can then be evaluated like typed text.
        QTest::newRow("⌫ on a result") << "6 + 7 = ⌫"
                                       << "1"
                                       << "6+7 ="
                                       << "" << false;
        QTest::newRow("⌫ result then =") << "6 + 7 = ⌫ ="
                                         << "1"
                                         << "1 ="
                                         << "" << true;
        QTest::newRow("⌫ on empty") << "⌫"
                                    << "0"
                                    << ""
                                    << "" << false;
        // Deletion removes one character, not the whole key press, so only the bracket of "sin("
        // goes.
        QTest::newRow("⌫ after sin") << "sin ⌫"
                                     << "sin"
                                     << ""
                                     << "" << false;
        // A failed "=" keeps the text so that it can be corrected. It sets no previous line and
        // does not count as showing a result.
        QTest::newRow("sin without bracket fails")
            << "sin ⌫ ="
            << "sin"
            << ""
            << "Enter a number or complete the expression" << false;

        QTest::newRow("divide by zero") << "1 ÷ 0 ="
                                        << "1÷0"
                                        << ""
                                        << "Cannot divide by zero" << false;
        // A number directly before a bracket is refused instead of being read as 2×3. The error
        // appears only at "=", since press accepts the keys as they come.
        QTest::newRow("no implicit multiplication") << "2 ( 3 ) ="
                                                    << "2(3)"
                                                    << ""
                                                    << "Unexpected input" << false;
        // The continued result 2 is divided by zero here. The failure leaves "1+1 =" standing,
        // because only a successful evaluation replaces the previous line.
        QTest::newRow("error keeps the previous line") << "1 + 1 = ÷ 0 ="
                                                       << "2÷0"
                                                       << "1+1 ="
                                                       << "Cannot divide by zero" << false;
        // The key that clears the error also does its normal work in the same press, so the 0 is
        // deleted as well.
        QTest::newRow("any key clears the error") << "1 ÷ 0 = ⌫"
                                                  << "1÷"
                                                  << ""
                                                  << "" << false;
        QTest::newRow("± clears the error") << "1 ÷ 0 = ±"
                                            << "1÷−0"
                                            << ""
                                            << "" << false;
        // press does not check the grammar. Doubled operators are kept as typed, and it is left to
        // "=" to accept or refuse them.
        QTest::newRow("repeated operators wait for =") << "1 + + 2"
                                                       << "1++2"
                                                       << ""
                                                       << "" << false;
        QTest::newRow("repeated operators fail at =")
            << "1 × × 2 ="
            << "1××2"
            << ""
            << "Enter a number or complete the expression" << false;

        // With nothing typed, the sign change starts a negative number. A second press takes the
        // minus away again, which brings back the placeholder 0.
        QTest::newRow("± on empty") << "±"
                                    << "−"
                                    << ""
                                    << "" << false;
        QTest::newRow("± twice on empty") << "± ±"
                                          << "0"
                                          << ""
                                          << "" << false;
        // Changing the sign turns the result into editable input, so showingResult becomes false.
        // That is why the digit in the next row is appended and gives −34 instead of starting a
        // new number.
        QTest::newRow("± on a result") << "1 + 2 = ±"
                                       << "−3"
                                       << "1+2 ="
                                       << "" << false;
        QTest::newRow("digit after ± on a result appends") << "1 + 2 = ± 4"
                                                           << "−34"
                                                           << "1+2 ="
                                                           << "" << false;
        QTest::newRow("± on brackets") << "( 2 + 3 ) ±"
                                       << "−((2+3))"
                                       << ""
                                       << "" << false;
        QTest::newRow("± on percent") << "5 0 % ±"
                                      << "−(50%)"
                                      << ""
                                      << "" << false;
        // The trailing minus already stands for subtraction, and the sign change leaves it alone.
        // It neither removes that minus nor adds another.
        QTest::newRow("± after subtraction") << "5 − ±"
                                             << "5−"
                                             << ""
                                             << "" << false;
    }

    void press() {
        QFETCH(QString, keys);
        BasicKeypadViewModel keypad;
        pressAll(keypad, keys);
        QTEST(keypad.displayText(), "display");
        QTEST(keypad.previousLine(), "previous");
        QTEST(keypad.error(), "error");
        QTEST(keypad.showingResult(), "showingResult");
        QFETCH(QString, error);
        // hasError and the message must agree in each row: a flag without a text, or a text
        // without the flag, fails here.
        QCOMPARE(keypad.hasError(), !error.isEmpty());
    }

    // These rows use the plain spelling, with ASCII minus, * and pi, because toggledSign works on
    // the stored expression and not on the displayed one.
    void toggledSign_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        QTest::newRow("number") << "3"
                                << "-3";
        QTest::newRow("negative number") << "-3"
                                         << "3";
        // Only the last number is affected, so the minus goes between the operator and the 3, not
        // in front of the whole product.
        QTest::newRow("after ×") << "2*3"
                                 << "2*-3";
        QTest::newRow("signed after ×") << "2*-3"
                                        << "2*3";
        // A minus that follows an operand is a subtraction, not a sign. The 3 therefore gets its
        // own minus, and the next row removes just that second one and keeps the subtraction.
        QTest::newRow("after subtraction") << "5-3"
                                           << "5--3";
        QTest::newRow("signed after subtraction") << "5--3"
                                                  << "5-3";
        QTest::newRow("after +") << "1+-2"
                                 << "1+2";
        QTest::newRow("after /") << "1/-2"
                                 << "1/2";
        QTest::newRow("after ^") << "2^-2"
                                 << "2^2";
        QTest::newRow("after (") << "sin(-30"
                                 << "sin(30";
        // A closing bracket, a percent sign and pi each end an operand, so the minus after them is
        // a subtraction as it is after a digit. Treating it as a sign would turn (2)-3 into (2)3.
        QTest::newRow("after )") << "(2)-3"
                                 << "(2)--3";
        QTest::newRow("after %") << "50%-3"
                                 << "50%--3";
        QTest::newRow("after pi") << "pi-3"
                                  << "pi--3";
        // The + inside the exponent belongs to the number. If it were read as an operator, the
        // minus would land in front of 21 instead of in front of 1.5.
        QTest::newRow("exponent result") << "1.5e+21"
                                         << "-1.5e+21";
        QTest::newRow("signed exponent result") << "-1.5e+21"
                                                << "1.5e+21";
        QTest::newRow("negative exponent") << "1e-7"
                                           << "-1e-7";
        QTest::newRow("trailing point") << "3."
                                        << "-3.";
        QTest::newRow("leading point") << "2+.5"
                                       << "2+-.5";
        QTest::newRow("decimal") << "12.25"
                                 << "-12.25";
        // Going back from the end, a number takes in at most one point. The last number is
        // therefore 2.3, and the sign goes after the "1." before it.
        QTest::newRow("second point ends the number") << "1.2.3"
                                                      << "1.-2.3";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("lone minus") << "-"
                                    << "";
        // After an operator other than minus, or after an opening bracket, a minus is added to
        // begin a negative number that has yet to be typed.
        QTest::newRow("after + without number") << "2+"
                                                << "2+-";
        QTest::newRow("after * without number") << "2*"
                                                << "2*-";
        QTest::newRow("after / without number") << "2/"
                                                << "2/-";
        QTest::newRow("after ^ without number") << "2^"
                                                << "2^-";
        QTest::newRow("open bracket") << "("
                                      << "(-";
        // When the text ends in a bracket, a percent sign or pi, there is no last number to sign,
        // so the whole expression is wrapped. For 2*pi further down this negates the product and
        // not pi alone.
        QTest::newRow("closing bracket") << "(2+3)"
                                         << "-((2+3))";
        QTest::newRow("percent") << "50%"
                                 << "-(50%)";
        QTest::newRow("pi") << "2*pi"
                            << "-(2*pi)";
        // With an operand before it, a trailing minus stays as it is, whether single or doubled.
        // Only the lone minus above is taken away.
        QTest::newRow("subtracting minus") << "5-"
                                           << "5-";
        QTest::newRow("minus after minus") << "5--"
                                           << "5--";
        // A point without digits is not a number, and a bare function name is not an operand. Both
        // come back unchanged.
        QTest::newRow("lone point") << "."
                                    << ".";
        QTest::newRow("function name without bracket") << "sin"
                                                       << "sin";
    }

    void toggledSign() {
        QFETCH(QString, before);
        // toggledSign is called on the class with plain text, so these rows check the rewriting
        // alone, without the length limit or any keypad state.
        QTEST(QString::fromStdString(BasicKeypadViewModel::toggledSign(before.toStdString())),
              "after");
    }

    void lengthLimit() {
        BasicKeypadViewModel keypad;
        for (int i = 0; i < 252; ++i) {
            keypad.press(QStringLiteral("1"));
        }
        keypad.press(QStringLiteral("sin"));  // 4 characters: exactly 256
        QCOMPARE(keypad.expression().size(), 256);
        // Keys that no longer fit are ignored without an error, in contrast to recall and paste,
        // which report that the text is too long.
        keypad.press(QStringLiteral("1"));
        keypad.press(QStringLiteral("+"));
        QCOMPARE(keypad.expression().size(), 256);
        QVERIFY(!keypad.hasError());

        // Two deletions turn the final "sin(" into "si" and leave 254 characters, exactly enough
        // room for the two letters of pi.
        keypad.press(QStringLiteral("⌫"));
        keypad.press(QStringLiteral("⌫"));
        keypad.press(QStringLiteral("π"));  // 2 characters onto 254
        QCOMPARE(keypad.expression().size(), 256);
        QVERIFY(keypad.expression().endsWith(QStringLiteral("sipi")));
        keypad.press(QStringLiteral("⌫"));
        // A key is taken whole or not at all. Adding just the "p" would fit the limit but leave a
        // broken name behind.
        keypad.press(QStringLiteral("π"));  // 2 onto 255: refused
        QCOMPARE(keypad.expression().size(), 255);

        // The sign change is not limited.
        keypad.press(QStringLiteral("AC"));
        for (int i = 0; i < 300; ++i) {
            // Of the 300 presses the last 44 are ignored, which leaves 256 nines.
            keypad.press(QStringLiteral("9"));
        }
        QCOMPARE(keypad.expression(), QString(256, QLatin1Char('9')));
        keypad.press(QStringLiteral("±"));
        QCOMPARE(keypad.expression(), QLatin1Char('-') + QString(256, QLatin1Char('9')));
        // This removes the minus and returns to 256 characters, where "+" is refused. The last
        // sign change then gives 257; had the "+" been accepted, the length would be 258.
        keypad.press(QStringLiteral("±"));
        keypad.press(QStringLiteral("+"));
        keypad.press(QStringLiteral("±"));
        QCOMPARE(keypad.expression().size(), 257);
    }

    void signChangeOfABracketStaysBounded() {
        BasicKeypadViewModel keypad;
        for (const QString key : {"(", "2", "+", "3", ")"}) {
            keypad.press(key);
        }
        // The expression starts at 5 characters and each wrap adds 3, so fewer than a hundred
        // presses reach the limit. The rest check that growth really stops.
        for (int i = 0; i < 2000; ++i) {
            keypad.press(QStringLiteral("±"));
        }
        // Each press wraps "-(…)" around the expression while it is within the limit; past it,
        // only a press that does not lengthen it is taken.
        QVERIFY(keypad.expression().size() <= BasicKeypadViewModel::maxLength + 3);
        // Pressing again wraps the expression once more instead of undoing the first wrap, which
        // is why the length needs a bound at all.
        QVERIFY(keypad.expression().startsWith(QStringLiteral("-(-(")));
        QVERIFY(keypad.expression().contains(QStringLiteral("((2+3))")));
        const QString full = keypad.expression();
        keypad.press(QStringLiteral("±"));
        QCOMPARE(keypad.expression(), full);
    }

    void lengthLimitAfterResult() {
        BasicKeypadViewModel keypad;
        pressAll(keypad, QStringLiteral("1 ÷ 3 ="));
        // The result is read back from the keypad, so the last check does not depend on how many
        // digits the expression holds.
        const QString result = keypad.expression();
        // A digit starts a new expression, so the result's length does not count.
        keypad.press(QStringLiteral("5"));
        QCOMPARE(keypad.expression(), QStringLiteral("5"));
        pressAll(keypad, QStringLiteral("AC 1 ÷ 3 = +"));
        QCOMPARE(keypad.expression(), result + QLatin1Char('+'));
    }

    void handleKey_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("expression");

        // The keypad starts each row holding "12" typed earlier.
        const int none = Qt::NoModifier;
        const int keypadKey = Qt::KeypadModifier;
        // Qt Test requires each cell to have the type of its column, so the key and modifier enums
        // are converted to int.
        QTest::newRow("digit") << true << int(Qt::Key_5) << none << "5" << true << "125";
        QTest::newRow("numpad digit")
            << true << int(Qt::Key_5) << keypadKey << "5" << true << "125";
        // Shift and the numpad modifier do not block a key, since characters such as +, ^, % and
        // the brackets may need them.
        QTest::newRow("shifted plus")
            << true << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << "+" << true << "12+";
        QTest::newRow("star") << true << int(Qt::Key_Asterisk) << keypadKey << "*" << true << "12*";
        QTest::newRow("caret") << true << int(Qt::Key_AsciiCircum) << int(Qt::ShiftModifier) << "^"
                               << true << "12^";
        QTest::newRow("percent") << true << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << "%"
                                 << true << "12%";
        QTest::newRow("brackets") << true << int(Qt::Key_ParenLeft) << int(Qt::ShiftModifier) << "("
                                  << true << "12(";
        // The expression reads "12" afterwards because 12 evaluates to itself. That the key was
        // taken shows in the handled column and in the signal count.
        QTest::newRow("equals sign") << true << int(Qt::Key_Equal) << none << "=" << true << "12";
        QTest::newRow("Enter") << true << int(Qt::Key_Return) << none << "\r" << true << "12";
        QTest::newRow("numpad Enter")
            << true << int(Qt::Key_Enter) << keypadKey << "\r" << true << "12";
        QTest::newRow("Escape") << true << int(Qt::Key_Escape) << none << "\x1b" << true << "";
        // Delete clears everything, as Escape does, while Backspace removes a single character.
        QTest::newRow("Delete") << true << int(Qt::Key_Delete) << none << "\x7f" << true << "";
        QTest::newRow("Backspace") << true << int(Qt::Key_Backspace) << none << "\b" << true << "1";
        // Keys the keypad does not use are reported as unhandled and change nothing, so the caller
        // can pass them on.
        QTest::newRow("letter") << true << int(Qt::Key_A) << none << "a" << false << "12";
        QTest::newRow("x is not ×") << true << int(Qt::Key_X) << none << "x" << false << "12";
        QTest::newRow("Shift alone")
            << true << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << false << "12";
        QTest::newRow("Tab") << true << int(Qt::Key_Tab) << none << "\t" << false << "12";
        QTest::newRow("Control chord")
            << true << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << false << "12";
        // The text is a valid digit here, yet Control makes the keypad decline it. The modifiers
        // have to be checked before the text is mapped, and the same goes for Alt and Meta.
        QTest::newRow("Control digit")
            << true << int(Qt::Key_5) << int(Qt::ControlModifier) << "5" << false << "12";
        QTest::newRow("Control Enter")
            << true << int(Qt::Key_Return) << int(Qt::ControlModifier) << "\r" << false << "12";
        QTest::newRow("Alt digit")
            << true << int(Qt::Key_5) << int(Qt::AltModifier) << "5" << false << "12";
        QTest::newRow("Meta Backspace")
            << true << int(Qt::Key_Backspace) << int(Qt::MetaModifier) << "\b" << false << "12";
        // While inactive, the keypad declines keys it would otherwise take, and the text typed
        // before stays.
        QTest::newRow("inactive digit") << false << int(Qt::Key_5) << none << "5" << false << "12";
        QTest::newRow("inactive Escape")
            << false << int(Qt::Key_Escape) << none << "\x1b" << false << "12";
    }

    void handleKey() {
        QFETCH(bool, active);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        BasicKeypadViewModel keypad;
        keypad.setActive(true);
        pressAll(keypad, QStringLiteral("1 2"));
        keypad.setActive(active);
        // The spy is created after the setup, so it counts only what the tested key causes.
        QSignalSpy changes(&keypad, &BasicKeypadViewModel::keypadChanged);
        QTEST(keypad.handleKey(key, modifiers, text), "handled");
        QTEST(keypad.expression(), "expression");
        QFETCH(bool, handled);
        // A handled key announces exactly one change, even if the expression reads the same
        // afterwards, and a declined key announces none.
        QCOMPARE(changes.count(), handled ? 1 : 0);
    }

    void equalsAfterEnterEvaluates() {
        BasicKeypadViewModel keypad;
        keypad.setActive(true);
        for (const char* character : {"7", "*", "6"}) {
            // The key code is 0, so the character can only be recognised by its text. The Enter
            // key that follows is sent with its real key code.
            QVERIFY(keypad.handleKey(0, Qt::NoModifier, QString::fromLatin1(character)));
        }
        QVERIFY(keypad.handleKey(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")));
        QCOMPARE(keypad.displayText(), QStringLiteral("42"));
        QCOMPARE(keypad.previousLine(), QStringLiteral("7×6 ="));
    }

    void scientificToggle() {
        BasicKeypadViewModel keypad;
        QSignalSpy changes(&keypad, &BasicKeypadViewModel::scientificChanged);
        QCOMPARE(keypad.scientificToggleText(), QStringLiteral("Expand scientific mode"));
        keypad.setScientific(true);
        QCOMPARE(keypad.scientificToggleText(), QStringLiteral("Hide scientific mode"));
        // Setting the value it already has must not signal again, which is why the count below
        // stays at 1.
        keypad.setScientific(true);
        QCOMPARE(changes.count(), 1);
    }

    void recordsEachEvaluationOnce() {
        plotwright::ui::testing::ControllerHarness store;
        store.load();
        BasicKeypadViewModel keypad;
        // The keypad is declared after the store and is therefore destroyed first, while the model
        // it was given still exists.
        keypad.setController(store.model.get());
        QVERIFY(!keypad.historyUnavailable());

        // The second "=" meets a result that is already showing, so a single entry is expected.
        pressAll(keypad, QStringLiteral("0 . 1 + 0 . 2 = ="));
        QCOMPARE(historyOf(store).size(), std::size_t{1});
        const auto& entry = historyOf(store).front();
        QCOMPARE(entry.calculator, std::string("Expression"));
        QCOMPARE(entry.section, std::string("Basic Calculator"));
        QCOMPARE(entry.formula, std::string("0.1+0.2"));
        QCOMPARE(entry.inputs, std::vector<std::string>{"0.1+0.2"});
        QCOMPARE(entry.result, std::string("0.3"));
        QCOMPARE(entry.steps, std::vector<std::string>{"0.1+0.2 = 0.3"});

        // Display forms are recorded, and a continued result is a new calculation.
        pressAll(keypad, QStringLiteral("× 2 − π ="));
        // The continued calculation goes to the front as a second entry. Its formula uses the
        // display signs × and −, while the result and the end of the step carry an ASCII minus.
        QCOMPARE(historyOf(store).size(), std::size_t{2});
        QCOMPARE(historyOf(store).front().formula, std::string("0.3×2−π"));
        QCOMPARE(historyOf(store).front().steps,
                 std::vector<std::string>{"0.3×2−π = -2.54159265358979"});
        QCOMPARE(historyOf(store).front().result, std::string("-2.54159265358979"));

        // Failures record nothing.
        pressAll(keypad, QStringLiteral("1 ÷ 0 = AC = 2 ( 3 ) ="));
        QCOMPARE(historyOf(store).size(), std::size_t{2});
        // Work still queued on the executor is run before the local objects are destroyed.
        store.executor.runAll();
    }

    // Every successful "=" adds a line, newest first, with or without storage; failures add none.
    void tapeKeepsThisSessionsResults() {
        BasicKeypadViewModel keypad;
        auto* tape = keypad.tape();
        // Four expressions are evaluated and one fails, which leaves three lines: 48, then 0.3,
        // then 3. The third continues from the 0.3 that was showing.
        pressAll(keypad, QStringLiteral("1 2 × 4 = AC 1 ÷ 0 = AC 0 . 1 + 0 . 2 = × 1 0 ="));
        QCOMPARE(tape->rowCount(), 3);
        const auto lineAt = [tape](int row, int role) {
            return tape->data(tape->index(row), role).toString();
        };
        // The accessible name joins expression and result into one text, while the two other roles
        // return them separately.
        QCOMPARE(lineAt(0, plotwright::ui::KeypadTapeModel::AccessibleNameRole),
                 QStringLiteral("0.3×10 = 3"));
        QCOMPARE(lineAt(1, plotwright::ui::KeypadTapeModel::ExpressionRole),
                 QStringLiteral("0.1+0.2"));
        QCOMPARE(lineAt(1, plotwright::ui::KeypadTapeModel::ResultRole), QStringLiteral("0.3"));
        QCOMPARE(lineAt(2, plotwright::ui::KeypadTapeModel::AccessibleNameRole),
                 QStringLiteral("12×4 = 48"));
        keypad.press(QStringLiteral("="));  // a shown result is not evaluated again
        QCOMPARE(tape->rowCount(), 3);

        // Clearing is announced as one model reset, not as a series of row removals.
        QSignalSpy resets(tape, &QAbstractItemModel::modelReset);
        keypad.clearTape();
        QCOMPARE(tape->rowCount(), 0);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(keypad.displayText(), QStringLiteral("3"));  // the expression stays
    }

    void tapeDropsItsOldestLinesPastTheLimit() {
        BasicKeypadViewModel keypad;
        // The loop evaluates i + 0 for i from 0 to maxLines + 1, two more lines than the tape
        // holds. The results 0 and 1 drop out, so the last row is 2 and the first is maxLines + 1.
        for (int i = 0; i < plotwright::ui::KeypadTapeModel::maxLines + 2; ++i) {
            keypad.press(QStringLiteral("AC"));
            // Splitting on an empty separator yields the single characters, so 12 becomes the keys
            // 1 and 2. The empty parts at both ends turn into extra spaces, which pressAll skips.
            pressAll(keypad, QString::number(i).split(QString()).join(QLatin1Char(' ')) + " + 0 =");
        }
        const auto* tape = keypad.tape();
        QCOMPARE(tape->rowCount(), plotwright::ui::KeypadTapeModel::maxLines);
        QCOMPARE(tape->line(0)->result, std::to_string(plotwright::ui::KeypadTapeModel::maxLines + 1));
        QCOMPARE(tape->line(tape->rowCount() - 1)->result, std::string("2"));
        // Asking for the row just past the end returns a null pointer, so callers of line have to
        // check for it.
        QVERIFY(tape->line(tape->rowCount()) == nullptr);
    }

    // A line's result (or expression) goes in as one operand, as the tape's click and Enter do.
    void recall_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("expression");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("showingResult");

        // The tape holds "12×4 = 48" (row 1) and "5−8 = −3" (row 0) before these keys.
        QTest::newRow("after a result, the result") << "" << false << "-3" << false;
        QTest::newRow("after a result, the expression") << "" << true << "5-8" << false;
        QTest::newRow("after an operator") << "AC 2 ×" << false << "2*-3" << false;
        // The brackets keep the recalled expression together: 2*(5-8) is −6, while 2*5-8 would be
        // 2.
        QTest::newRow("bracketed after an operator") << "AC 2 ×" << true << "2*(5-8)" << false;
        // A number still being typed at the end is replaced, so 77 gives way to −3 and the two do
        // not run together.
        QTest::newRow("replaces the number typed") << "AC 1 + 7 7" << false << "1+-3" << false;
        // A closed bracket is not replaced. The recalled −3 is joined to it, and its minus then
        // reads as a subtraction, so "=" works out 3−3.
        QTest::newRow("after a bracket") << "AC ( 2 + 1 )" << false << "(2+1)-3" << false;
    }

    void recall() {
        QFETCH(QString, keys);
        QFETCH(bool, expression);
        BasicKeypadViewModel keypad;
        pressAll(keypad, QStringLiteral("1 2 × 4 = AC 5 − 8 ="));
        pressAll(keypad, keys);
        // Row 0 is the newest line, and the second argument chooses its expression instead of its
        // result.
        QVERIFY(keypad.recall(0, expression));
        QTEST(keypad.expression(), "after");
        QTEST(keypad.showingResult(), "showingResult");
        keypad.press(QStringLiteral("="));
        // Whatever recall has built must be something "=" can evaluate, so each row is also run
        // through the evaluator.
        QVERIFY(!keypad.hasError());
    }

    void recallRefusesPastTheLimitAndOffTheTape() {
        BasicKeypadViewModel keypad;
        pressAll(keypad, QStringLiteral("1 ÷ 3 ="));
        // The tape holds one line, so row 1 lies just past its end and −1 before its start. Both
        // are refused.
        QVERIFY(!keypad.recall(1, false));
        QVERIFY(!keypad.recall(-1, true));
        keypad.press(QStringLiteral("AC"));
        // With maxLength at 256 this makes 254 ones and a plus, 255 characters in all. One place
        // is left, too few for the recalled third.
        const QString full = QString(BasicKeypadViewModel::maxLength - 2, QLatin1Char('1')) + "+";
        QVERIFY(keypad.paste(full));
        QVERIFY(!keypad.recall(0, false));
        // A refused recall leaves the expression untouched and explains itself through the error,
        // which the next key press clears.
        QCOMPARE(keypad.expression(), full);
        QCOMPARE(keypad.error(),
                 QStringLiteral("Too long: an expression holds at most 256 characters"));
        keypad.press(QStringLiteral("⌫"));
        QVERIFY(!keypad.hasError());
    }

    // What a refused paste says, and that it leaves the expression alone.
    void pasteRefusals_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("error");
        // Text made up only of white space counts as empty and has its own message.
        QTest::newRow("empty") << " \n" << "Nothing to paste";
        QTest::newRow("feet and inches") << "12'6\"" << "Cannot paste: not a number or expression";
        // A comma followed by a single digit is not a thousands separator, so this is refused
        // instead of being read as 15. The grouped amount in the test below is accepted.
        QTest::newRow("decimal comma") << "1,5" << "Cannot paste: not a number or expression";
        // The 256 nines would fit on their own. The 7 already typed makes 257, so the limit
        // applies to the combined length.
        QTest::newRow("too long") << QString(256, QLatin1Char('9'))
                                  << "Too long: an expression holds at most 256 characters";
    }

    void pasteRefusals() {
        QFETCH(QString, pasted);
        BasicKeypadViewModel keypad;
        keypad.press(QStringLiteral("7"));
        QVERIFY(!keypad.paste(pasted));
        QCOMPARE(keypad.expression(), QStringLiteral("7"));
        QTEST(keypad.error(), "error");
        // An accepted paste drops the currency sign and the thousands comma, appends 1250.00 to
        // the 7 and clears the error left by the refusal.
        QVERIFY(keypad.paste(QStringLiteral("$1,250.00")));
        QCOMPARE(keypad.expression(), QStringLiteral("71250.00"));
        QVERIFY(!keypad.hasError());
    }

    void notRecordedUntilReady() {
        plotwright::ui::testing::ControllerHarness store;
        BasicKeypadViewModel keypad;
        // The controller is attached but nothing has been loaded yet, so the history counts as
        // unavailable just as it does with no controller.
        keypad.setController(store.model.get());
        QSignalSpy storageChanges(&keypad, &BasicKeypadViewModel::storageChanged);
        QVERIFY(keypad.historyUnavailable());

        pressAll(keypad, QStringLiteral("2 + 2 ="));
        QCOMPARE(keypad.displayText(), QStringLiteral("4"));
        // The calculation itself succeeds without storage. Only the record is left out.
        QVERIFY(historyOf(store).empty());

        store.load();
        // Loading may announce more than one change, so the test asks for at least one signal and
        // not for an exact number.
        QVERIFY(storageChanges.count() >= 1);
        QVERIFY(!keypad.historyUnavailable());
        QCOMPARE(keypad.statusMessage(), QString());
        // The result already shown is not evaluated again.
        keypad.press(QStringLiteral("="));
        // A result worked out before loading is not recorded afterwards. The single entry expected
        // below comes from 4+1, the first evaluation after the load.
        QVERIFY(historyOf(store).empty());
        pressAll(keypad, QStringLiteral("+ 1 ="));
        QCOMPARE(historyOf(store).size(), std::size_t{1});
        store.executor.runAll();
    }

    void showsStorageFailure() {
        QTemporaryDir dir;
        storage::ManualExecutor executor;
        // Opening the store throws, and the model has to turn the exception into a state that the
        // keypad can show.
        LocalDataModel model(executor, []() -> std::unique_ptr<storage::LocalStore> {
            throw storage::FileError("Cannot read state_v1.json: Permission denied", 13);
        });
        BasicKeypadViewModel keypad;
        keypad.setController(&model);
        // The keypad is attached before initialize and the executor runs last, so the failure
        // reaches a keypad that is already connected.
        model.initialize();
        executor.runAll();
        QVERIFY(keypad.historyUnavailable());
        QVERIFY(keypad.statusMessage().startsWith(QStringLiteral("Local storage unavailable: ")));
        // The reason from the exception has to survive in the message, behind the fixed opening
        // words.
        QVERIFY(keypad.statusMessage().contains(QStringLiteral("Permission denied")));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file has to
// be included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(BasicKeypadTest)
#include "basic_keypad_test.moc"
