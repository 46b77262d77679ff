#include "BuildSettings.h"
#include "EventLoop.h"
#include "ProgramIcon.h"
#include "QtChineseTranslation.h"
#include "ScratchSettings.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "WordList.h"

#include <QApplication>
#include <QClipboard>
#include <QColorSpace>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The text a control shows: a button's or label's caption, an edit box's text, a page's tab.
QString captionOf(const TForm1 &form, const QWidget *control)
{
    // None of these five classes derives from another, so the order of the casts is free. A
    // control of some other class that shows text needs a branch of its own, or it falls through
    // to the page lookup and yields an empty string.
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    // indexOf takes a non-const pointer, hence the cast; nothing is changed through it. It gives
    // -1 for a widget that is not a page, so StatusBar1 and PageControl1 end up with the empty
    // caption their rows expect.
    const int page = form.PageControl1->indexOf(const_cast<QWidget *>(control));
    if (page >= 0)
        return form.PageControl1->tabText(page);
    return {};
}

// The control's parent as the window lays it out: a page's parent is its page control.
QString parentNameOf(const TForm1 &form, QWidget *control)
{
    // QTabWidget keeps its pages in an internal stacked widget, so parentWidget() of a page would
    // name that stack instead of PageControl1.
    if (form.PageControl1->indexOf(control) >= 0)
        return form.PageControl1->objectName();
    // The control must have a parent, so the form itself may not be passed here.
    return control->parentWidget()->objectName();
}

} // namespace

// QTest runs the private slots in the order they are declared, after initTestCase, and pairs each
// slot with the one of the same name ending in _data. A new test has to be declared among these
// slots to run at all.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void identityTexts();
    void pagesHoldTheirControls();
    void controls_data();
    void controls();
    void controlSettings();
    void inputMethodNames_data();
    void inputMethodNames();
    void statusBarPanels();
    void tabOrder();
    void fixedWindow();
    void centredOnScreen();
    void fontAndIcon();
    void iconIsItsPngs_data();
    void iconIsItsPngs();
    void aboutText_data();
    void aboutText();
    void links_data();
    void links();
    void updatePageReadsVersionAtClick();
    void eachClickOpensAgain();
    void closing_data();
    void closing();
    void qtTextsInChinese();

private:
    // Held as a member so that it exists before the first slot runs and lasts until the last one
    // has ended.
    queyu::test::ScratchSettings m_settings;
};

// If this fails, QTest runs none of the tests, which keeps a missing style from showing up as a
// long list of wrong positions.
void TestMainWindow::initTestCase()
{
    // Laid out as the program shows it, under its own style.
    QVERIFY(queyu::StyleManager::trySetStyle(u"Emerald Light Slate"_s, false));
}

// Checks that no control sticks out of its page, and that the page area itself stays within the
// page control.
void TestMainWindow::pagesHoldTheirControls()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Each page is made current and pending events are handled before measuring, because a page
    // that has never been shown need not have its final layout yet.
    for (QWidget *page : {form.TabSheet1, form.TabSheet2}) {
        form.PageControl1->setCurrentWidget(page);
        QCoreApplication::processEvents();
        // The page's rect starts at (0, 0) in its own coordinates, the same system in which its
        // direct children report their geometry. Deeper children are relative to their group box,
        // so the search stops at direct children.
        const QRect inside = page->rect();
        for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
    }
    // TabSheet1's geometry is relative to the internal stack; adding the stack's position turns it
    // into page control coordinates. These can be compared with PageControl1's geometry in the
    // form because the page control sits at (0, 0).
    QVERIFY(form.PageControl1->geometry().contains(
        form.TabSheet1->geometry().translated(form.TabSheet1->parentWidget()->pos())));
}

void TestMainWindow::identityTexts()
{
    TForm1 form;
    QCOMPARE(form.windowTitle(), u"雀羽星盘1.0.20140402"_s);
    QCOMPARE(form.PageControl1->count(), 3);
    QCOMPARE(form.PageControl1->tabText(0), u"雀羽星盘"_s);
    // The page 关于, which controls_data knows as TabSheet2, is expected at index 2, so a member's
    // number does not give its tab index.
    QCOMPARE(form.PageControl1->tabText(2), u"关于"_s);
    QCOMPARE(form.PageControl1->currentWidget(), form.TabSheet1);
    QCOMPARE(form.Edit_Url->text(), u"枸杞子"_s);
    QCOMPARE(form.Edit_SoftVer->text(), u"1.0.20140402"_s);
    // The form has not been shown, so isVisible() would be false for all its controls; isHidden()
    // is true only for one that was hidden itself.
    QVERIFY(form.Edit_SoftVer->isHidden());
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QCOMPARE(ProductCode, u"QUEYUXINGPANAPP"_s);
    QCOMPARE(ProductTitle, u"雀羽星盘"_s);
}

// One row per control. The row's name is also the control's object name, by which controls() finds
// it, and positions are relative to the parent named in the row.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a null rectangle: laid out by its page control
    QTest::addColumn<QString>("caption");

    // Names, classes and parents are plain ASCII and come as char literals; the caption may be
    // Chinese and so comes as a QString.
    const auto row = [](const char *name, const char *kind, const char *parent, QRect geometry,
                         QString caption) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(parent) << geometry
                            << caption;
    };
    // The bar fills the bottom of the 413-pixel window: 394 + 19 = 413.
    row("StatusBar1", "QStatusBar", "Form1", {0, 394, 525, 19}, {});
    row("Button1", "QPushButton", "Form1", {442, 363, 75, 25}, u"退出"_s);
    row("Edit_SoftVer", "QLineEdit", "Form1", {27, 367, 121, 21}, u"1.0.20140402"_s);
    row("Button2", "QPushButton", "Form1", {352, 363, 75, 25}, u"软件更新"_s);
    row("PageControl1", "QTabWidget", "Form1", {0, 0, 525, 357}, {});
    row("TabSheet1", "QWidget", "PageControl1", {}, u"雀羽星盘"_s);
    row("GroupBox1", "QGroupBox", "TabSheet1", {0, 0, 517, 53}, {});
    row("Label2", "QLabel", "GroupBox1", {32, 20, 48, 13}, u"宝贝名称"_s);
    row("Edit_Url", "QLineEdit", "GroupBox1", {96, 17, 273, 21}, u"枸杞子"_s);
    row("Button3", "QPushButton", "GroupBox1", {375, 15, 75, 25}, u"查询"_s);
    // GroupBox2 begins at y 53, exactly where the 53-pixel GroupBox1 above it ends, and both are
    // 517 wide.
    row("GroupBox2", "QGroupBox", "TabSheet1", {0, 53, 517, 271}, {});
    // Leaves a 2-pixel border in the 517 by 271 group box: 2 + 513 = 515 across and 15 + 254 = 269
    // down. The 15 pixels above are the box's title strip, kept although its title is empty.
    row("Memo1", "QPlainTextEdit", "GroupBox2", {2, 15, 513, 254}, {});
    row("TabSheet2", "QWidget", "PageControl1", {}, u"关于"_s);
    // Label1 wraps its text and grows downwards to hold it; its height is checked in aboutText.
    row("Label1", "QLabel", "TabSheet2", {144, 96, 255, -1},
        u"云杉晓筑 "_s + QString::fromUtf8(queyu::kPublisherSite) + u"      我为人人 人人为我"_s);
    row("Button4", "QPushButton", "Form1", {224, 363, 115, 25}, u"淘宝卖家QQ群"_s);
}

void TestMainWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The search goes through the whole tree, so controls inside pages and group boxes are found
    // as well. A renamed object gives null and stops the row at the next check.
    auto *control = form.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // className() names the exact class, so a subclass with its own Q_OBJECT would fail here
    // although a qobject_cast would accept it.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(parentNameOf(form, control), parent);
    // The geometry column has three forms. A height of -1, as for Label1 with {144, 96, 255, -1},
    // checks position and width only. A default QRect has height 0 and is null, so neither branch
    // compares it. Any other rectangle must match in full.
    if (geometry.height() < 0) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->width(), geometry.width());
    } else if (!geometry.isNull()) {
        QCOMPARE(control->geometry(), geometry);
    }
    QCOMPARE(captionOf(form, control), caption);
}

void TestMainWindow::controlSettings()
{
    TForm1 form;
    QCOMPARE(form.PageControl1->tabBar()->pos().y(), 0); // tabs at the top
    QVERIFY(form.GroupBox1->title().isEmpty());
    QVERIFY(form.GroupBox2->title().isEmpty());
    QCOMPARE(form.Label1->wordWrap(), true);

    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!form.Memo1->isReadOnly());
    QVERIFY(form.Memo1->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(form.Memo1->textInteractionFlags() & Qt::TextEditable);

    QCOMPARE(form.StatusBar1->focusPolicy(), Qt::NoFocus);
    // Searches the whole tree, so Button3 inside its group box is covered along with the buttons
    // placed directly on the form.
    for (QPushButton *button : form.findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
}

void TestMainWindow::inputMethodNames_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("Edit_Url") << u"Edit_Url"_s;
    QTest::newRow("Edit_SoftVer") << u"Edit_SoftVer"_s;
    QTest::newRow("Memo1") << u"Memo1"_s;
}

void TestMainWindow::inputMethodNames()
{
    QFETCH(QString, edit);
    TForm1 form;
    const auto *box = form.findChild<QWidget *>(edit);
    QVERIFY(box);
    // property() returns an invalid variant for a name that was never set, and that turns into an
    // empty string, so a missing property fails here as a wrong one does.
    QCOMPARE(box->property("imeName").toString(), u"中文(简体) - 百度输入法"_s);
}

void TestMainWindow::statusBarPanels()
{
    TForm1 form;
    // The widths and positions below come from the status bar's layout, which is settled once the
    // window is shown.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.statusPanel(0)->parentWidget(), form.StatusBar1);
    QCOMPARE(form.statusPanel(1)->parentWidget(), form.StatusBar1);
    QCOMPARE(form.statusPanel(0)->width(), 300);
    QCOMPARE(form.statusPanel(1)->width(), 50);
    QVERIFY(form.statusPanel(0)->x() < form.statusPanel(1)->x());
    QVERIFY(form.statusPanel(0)->text().isEmpty());
    QVERIFY(form.statusPanel(1)->text().isEmpty());
    // A temporary message would cover ordinary widgets in a QStatusBar, so texts have to go into
    // the panels and not through showMessage().
    QVERIFY(form.StatusBar1->currentMessage().isEmpty());
}

void TestMainWindow::tabOrder()
{
    TForm1 form;
    form.show();
    // QApplication::focusWidget() is null unless one of the program's windows is active, so the
    // window must be active before keys are sent.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    form.Button1->setFocus();
    QStringList visited{form.focusWidget()->objectName()};
    // Six Tab presses from Button1 give seven names, one full round without returning to the
    // start. Edit_SoftVer is missing from the list because it is hidden.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // A tab widget passes its focus on to its tab bar, so the bar is recorded under the page
        // control's name.
        if (focused == form.PageControl1->tabBar())
            focused = form.PageControl1;
        visited << focused->objectName();
    }
    // Reaching Button4 after Memo1 requires that Tab leaves the memo. By default a QPlainTextEdit
    // inserts a tab character instead; the focus would stay and Memo1 would be listed twice.
    QCOMPARE(visited,
        (QStringList{u"Button1"_s, u"Button2"_s, u"PageControl1"_s, u"Edit_Url"_s, u"Button3"_s,
            u"Memo1"_s, u"Button4"_s}));
}

void TestMainWindow::fixedWindow()
{
    TForm1 form;
    // Minimum and maximum are both equal to the size, which is what makes the window fixed; the
    // resize below is clamped by them.
    QCOMPARE(form.size(), QSize(525, 413));
    QCOMPARE(form.minimumSize(), QSize(525, 413));
    QCOMPARE(form.maximumSize(), QSize(525, 413));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // With no size to grow into, the window must not offer a maximize button, while minimizing and
    // closing stay available.
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.resize(800, 600);
    QCOMPARE(form.size(), QSize(525, 413));
}

void TestMainWindow::centredOnScreen()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The available area leaves out space reserved by the desktop, such as a task bar, and the
    // frame geometry includes the title bar; the window is centred by these two.
    const QRect screen = form.screen()->availableGeometry();
    const QPoint centre = form.frameGeometry().center();
    // manhattanLength() adds the distances in x and y, so one pixel of rounding in one direction
    // passes, while one pixel in both gives 2 and fails.
    QVERIFY2((centre - screen.center()).manhattanLength() <= 1,
        qPrintable(u"window centre (%1, %2), screen centre (%3, %4)"_s.arg(centre.x())
                       .arg(centre.y())
                       .arg(screen.center().x())
                       .arg(screen.center().y())));
}

void TestMainWindow::fontAndIcon()
{
    TForm1 form;
    // value(0) gives an empty string for an empty list, where at(0) would abort the run.
    QCOMPARE(form.font().families().value(0), u"Tahoma"_s);
    QCOMPARE(form.font().pointSize(), 8);
    // Comparing each child with the form catches a control that sets a font of its own or gets one
    // from the style.
    for (const QWidget *control : form.findChildren<QWidget *>())
        QVERIFY2(control->font() == form.font(), qPrintable(control->objectName()));
    // The fall-back fonts carry the Chinese glyphs where Tahoma is missing.
    QVERIFY(form.font().families().size() > 1);

    QVERIFY(!form.windowIcon().isNull());
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)})
        QVERIFY2(sizes.contains(size), qPrintable(QString::number(size.width())));
    // Larger sizes would all be decoded for the X11 window icon at start; the desktop's hicolor
    // icons carry them instead.
    for (const QSize size : sizes)
        QVERIFY2(size.width() <= 48, qPrintable(QString::number(size.width())));
}

void TestMainWindow::iconIsItsPngs_data()
{
    QTest::addColumn<int>("size");
    // The same four sizes that fontAndIcon requires; a size added to the icon belongs in both
    // lists.
    for (const int size : {16, 24, 32, 48})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// The program carries its icon's pixels rather than the PNGs; they must stay the PNGs' pixels.
void TestMainWindow::iconIsItsPngs()
{
    QFETCH(int, size);
    // QUEYU_ICON_DIR is joined to the file name by the compiler, so it must be defined as a string
    // literal, and the PNGs must be on disk when the test runs.
    const QImage png(QStringLiteral(QUEYU_ICON_DIR "/queyuxingpan-%1.png").arg(size));
    QVERIFY(!png.isNull());
    const QIcon icon = queyu::programIcon();
    // Checked before asking for the pixmap, because QIcon would otherwise scale a larger picture
    // down and the comparison would report odd pixels instead of a missing size.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage shown = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(shown.size(), QSize(size, size));
    // The pixels, both premultiplied as a pixmap with an alpha channel keeps them; window icons
    // take no colour space into account, so the PNGs' gamma note is left out.
    QImage expected = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // QImage's comparison also fails on differing formats, so both sides are brought to the same
    // one. In it a pure red of alpha 128 is stored with red 128 rather than 255.
    QImage actual = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    expected.setColorSpace(QColorSpace());
    actual.setColorSpace(QColorSpace());
    QCOMPARE(actual, expected);
}

// The two rows put the about page through both layout paths: current before the window is first
// shown, and switched to in a window already on screen.
void TestMainWindow::aboutText_data()
{
    QTest::addColumn<bool>("openedLater");
    QTest::newRow("page current at start") << false;
    QTest::newRow("page opened after start") << true;
}

void TestMainWindow::aboutText()
{
    QFETCH(bool, openedLater);
    TForm1 form;
    if (!openedLater)
        form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (openedLater) {
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        // Lets the layout caused by the page change take place before the label is measured.
        QCoreApplication::processEvents();
    }
    QCOMPARE(form.Label1->text(),
        u"云杉晓筑 "_s + QString::fromUtf8(queyu::kPublisherSite) + u"      我为人人 人人为我"_s);
    // Wrapped at 255 pixels, all of it shows.
    QVERIFY(form.Label1->height() >= 13);
    // heightForWidth(255) is what the wrapped text needs at the label's width, so a smaller height
    // would cut lines off. The 13 above is the height of the one-line Label2 in controls_data.
    QVERIFY(form.Label1->height() >= form.Label1->heightForWidth(255));
}

void TestMainWindow::links_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens"); // whether a browser could be started

    // The address is the publisher's site, ?qq=, the product code QUEYUXINGPANAPP and the version
    // from Edit_SoftVer, with nothing between the last two.
    const QString update
        = QString::fromUtf8(queyu::kPublisherSite) + u"?qq=QUEYUXINGPANAPP1.0.20140402"_s;
    const QString community = QString::fromUtf8(queyu::kCommunityPage);
    QTest::newRow("软件更新") << u"Button2"_s << update << true;
    QTest::newRow("淘宝卖家QQ群") << u"Button4"_s << community << true;
    QTest::newRow("软件更新, no browser") << u"Button2"_s << update << false;
    QTest::newRow("淘宝卖家QQ群, no browser") << u"Button4"_s << community << false;
}

void TestMainWindow::links()
{
    QFETCH(QString, button);
    QFETCH(QString, address);
    QFETCH(bool, opens);

    TForm1 form;
    QStringList opened;
    form.setLinkOpener([&opened, opens](const QString &link) {
        opened << link;
        return opens;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(opened, QStringList{address});
    QVERIFY(form.isVisible());
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    // A page opened says nothing; one that could not be says so, with the address to copy.
    QLabel *panel = form.statusPanel(0);
    if (opens) {
        QCOMPARE(panel->text(), QString());
        return;
    }
    const QString message = u"无法打开浏览器，请复制地址：%1"_s.arg(address);
    // Whole when it fits the panel, else cut short in the middle, and whole on hover.
    const QFontMetrics metrics(panel->font());
    const bool fits = metrics.horizontalAdvance(message) <= panel->contentsRect().width();
    QVERIFY2(metrics.horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
        qPrintable(panel->text()));
    QCOMPARE(panel->text() == message, fits);
    QVERIFY(panel->text().startsWith(u"无法打开浏览器"_s));
    QVERIFY(panel->toolTip().endsWith(address));
    QVERIFY(panel->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);

    // Right-click: 复制 and 全选, in Chinese; 复制 copies the whole address.
    QApplication::clipboard()->clear();
    QContextMenuEvent click(QContextMenuEvent::Mouse, panel->rect().center(),
        panel->mapToGlobal(panel->rect().center()));
    QApplication::sendEvent(panel, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{u"复制"_s, u"全选"_s}));
    menu->actions().at(0)->trigger();
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), address);
    QApplication::sendEvent(panel, &click);
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->actions().at(1)->trigger();
    menu->close();
    QCOMPARE(panel->selectedText(), panel->text());
}

void TestMainWindow::updatePageReadsVersionAtClick()
{
    TForm1 form;
    QStringList opened;
    form.setLinkOpener([&opened](const QString &link) {
        opened << link;
        return true;
    });
    // Changing the hidden edit box after creation shows that the version is read when the button
    // is clicked and not kept from the start.
    form.Edit_SoftVer->setText(u"2.0.1"_s);
    form.Button2->click();
    QCOMPARE(opened,
        QStringList{QString::fromUtf8(queyu::kPublisherSite) + u"?qq=QUEYUXINGPANAPP2.0.1"_s});
    QCOMPARE(form.windowTitle(), u"雀羽星盘1.0.20140402"_s); // the caption was made at creation
}

void TestMainWindow::eachClickOpensAgain()
{
    TForm1 form;
    QStringList opened;
    form.setLinkOpener([&opened](const QString &link) {
        opened << link;
        return true;
    });
    // Two clicks on the same button must give two openings, so an address already opened may not
    // be skipped.
    form.Button2->click();
    form.Button2->click();
    form.Button4->click();
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.at(0), opened.at(1));
    QVERIFY(opened.at(0).endsWith(u"?qq=QUEYUXINGPANAPP1.0.20140402"_s));
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("退出") << true;
    QTest::newRow("title bar") << false;
}

void TestMainWindow::closing()
{
    QFETCH(bool, byExitButton);

    TForm1 form;
    QStringList opened;
    form.setLinkOpener([&opened](const QString &link) {
        opened << link;
        return true;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Closing the only window ends the application's event loop with exit code 0.
    const int exitCode = runEventLoopAfter([&form, byExitButton] {
        // Runs once the event loop has been entered, since closing the last window ends only a
        // loop that is already running. Both ways of closing must give the same result.
        if (byExitButton)
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        else
            form.close(); // what the title bar's close button asks for
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(!form.isVisible());
    QVERIFY(opened.isEmpty());
}

// Installs translators on the application object, where they outlive this test. As the last slot
// declared, it cannot change the texts that earlier tests see.
void TestMainWindow::qtTextsInChinese()
{
    // The program's own Chinese translation of Qt, from its resources, in any locale.
    QVERIFY(queyu::installChineseTranslations(*qApp));
    TForm1 form;
    // createStandardContextMenu() leaves the menu to its caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(form.Edit_Url->createStandardContextMenu());
    QStringList texts;
    // Qt may put the shortcut after a tab in an action's text; only the part before it is kept, so
    // 撤消(&U) followed by a tab and Ctrl+Z becomes 撤消(&U).
    for (const QAction *action : menu->actions())
        texts << action->text().section(u'\t', 0, 0);
    QVERIFY2(
        texts.contains(u"撤消(&U)"_s) && texts.contains(u"粘贴(&P)"_s) && texts.contains(u"全选"_s),
        qPrintable(texts.join(u',')));
    // The box is never shown, as its standard buttons and their texts exist from construction.
    QMessageBox box(
        QMessageBox::Information, u"t"_s, u"t"_s, QMessageBox::Close | QMessageBox::Open);
    QCOMPARE(box.button(QMessageBox::Close)->text(), u"关闭"_s);

    // The libraries' messages that the window shows after its own words are Chinese too.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"违禁词.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("最\n第");
    // write() with a char pointer stops at the first NUL, so the NUL goes in by itself. It lands
    // between 第 and 一, in the second line, which is the 2 expected in the message.
    file.putChar('\0');
    file.write("一\n");
    // Closing flushes the buffered bytes, so the reader below sees the whole file.
    file.close();
    QCOMPARE(queyu::readWordListFile(path).error, u"词表“%1”：第 2 行含有 NUL 字符"_s.arg(path));
}

// Provides main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
