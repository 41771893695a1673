#include "workbench/widgets/propertiesview.h"

#include "model/petrinet.h"
#include "workbench/pages/propertyrows.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class PropertiesViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        net.AddPlace(1, 100, 100);
        place = net.Objects().front().get();
        place->SetTokens(60);
        // The document's part: the object by its id while the net holds it.
        view.SetWriter(
            [this](int id, const std::u16string& row, const std::u16string& value) -> const CPNObject* {
                for (const auto& object : net.Objects()) {
                    if (object->GetID() == id) {
                        WritePropertyRow(*object, row, value, [this](int w) { weight = w; });
                        ++refreshes;
                        return object.get();
                    }
                }
                return nullptr;
            });
        view.resize(300, 400);
        view.show();
    }

    // Types into a row's spin box the way a user does and lets the editor close.
    void Type(const QString& row, int value)
    {
        QTreeWidgetItem* item = view.Row(row);
        ASSERT_NE(item, nullptr);
        view.Grid()->setCurrentItem(item, 1);
        view.Grid()->editItem(item, 1);
        auto* spin = view.Grid()->findChild<QSpinBox*>();
        ASSERT_NE(spin, nullptr);
        spin->setValue(value);
        view.CommitPendingEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view.Grid()->findChild<QSpinBox*>(), nullptr);
    }

    CPNPetriNet net;
    CPNObject* place = nullptr;
    CPropertiesView view;
    int refreshes = 0;
    int weight = 0;
};

} // namespace

TEST_F(PropertiesViewTest, ShowsThePlacesRowsWithIdReadOnly)
{
    view.ShowProperties(*place);
    for (const char* name : {"Všeobecné informácie", "ID", "x", "y", "Polomer", "Názvy", "Popisok", "x_p",
                             "y_p", "Špeciálne vlastnosti", "Kapacita", "Token"})
        EXPECT_NE(view.Row(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(view.Row(QStringLiteral("Šírka")), nullptr);
    EXPECT_FALSE(view.Row(QStringLiteral("ID"))->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(view.Row(QStringLiteral("Pozícia objektu"))->text(1), QStringLiteral("100, 100"));
    view.Grid()->setCurrentItem(view.Row(QStringLiteral("Token")));
    EXPECT_EQ(view.Description(), QStringLiteral("Určí počet tokenov v mieste."));
}

TEST_F(PropertiesViewTest, EditsAreWrittenToTheShownObjectWithItsClamping)
{
    view.ShowProperties(*place);
    Type(QStringLiteral("Kapacita"), 50);
    EXPECT_EQ(place->GetCapacity(), 60);
    EXPECT_EQ(view.Row(QStringLiteral("Kapacita"))->text(1), QStringLiteral("60"));
    Type(QStringLiteral("x"), 250);
    EXPECT_EQ(place->GetX(), 250);
    EXPECT_EQ(view.Row(QStringLiteral("Pozícia objektu"))->text(1), QStringLiteral("250, 100"));
    EXPECT_TRUE(view.Row(QStringLiteral("x"))->font(1).bold());
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PropertiesViewTest, ANarrowPaneNeverScrollsSideways)
{
    view.resize(140, 400);
    view.ShowProperties(*place);
    Type(QStringLiteral("Token"), 7);
    EXPECT_EQ(view.Grid()->horizontalScrollBar()->value(), 0);
    EXPECT_LE(view.Grid()->header()->length(), view.Grid()->viewport()->width());
}

TEST_F(PropertiesViewTest, SpinBoxesKeepTheRowsRange)
{
    view.ShowProperties(*place);
    Type(QStringLiteral("Polomer"), 500);
    EXPECT_EQ(place->GetRadius(), 100);
}

TEST_F(PropertiesViewTest, ACapacityGoesDownToNoLimitShownAsTilde)
{
    view.ShowProperties(*place);
    // A new place has no limit, drawn as "~".
    EXPECT_EQ(view.Row(QStringLiteral("Kapacita"))->text(1), QStringLiteral("~"));
    Type(QStringLiteral("Kapacita"), 80);
    ASSERT_EQ(place->GetCapacity(), 80);
    // Below 0 the spin box offers "~", and the pane shows the place without a limit so.
    Type(QStringLiteral("Kapacita"), -1);
    EXPECT_EQ(place->GetCapacity(), -1);
    EXPECT_EQ(view.Row(QStringLiteral("Kapacita"))->text(1), QStringLiteral("~"));
    view.Grid()->editItem(view.Row(QStringLiteral("Kapacita")), 1);
    const auto* spin = view.Grid()->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), -1);
    EXPECT_EQ(spin->text(), QStringLiteral("~"));
    view.CommitPendingEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A limit again.
    Type(QStringLiteral("Kapacita"), 80);
    EXPECT_EQ(place->GetCapacity(), 80);
    EXPECT_EQ(view.Row(QStringLiteral("Kapacita"))->text(1), QStringLiteral("80"));
}

TEST_F(PropertiesViewTest, ADeletedObjectIsNotWritten)
{
    view.ShowProperties(*place);
    QTreeWidgetItem* x = view.Row(QStringLiteral("x"));
    net.DeleteObject(place);
    x->setText(1, QStringLiteral("5"));
    EXPECT_EQ(view.ShownObjectId(), -1);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PropertiesViewTest, BendPointWeightGoesToTheArc)
{
    net.AddBendPoint(7, 3, 4, false);
    for (const auto& object : net.Objects())
        if (object->GetID() == 7)
            view.ShowProperties(*object);
    Type(QStringLiteral("Váha"), 4);
    EXPECT_EQ(weight, 4);
}

TEST(PropertiesViewFocusTest, AnEditIsWrittenWhenTheFocusMovesToThePage)
{
    CPNPlace place(1, 100, 100);
    QWidget window;
    auto* view = new CPropertiesView(&window);
    auto* page = new QWidget(&window);
    page->setFocusPolicy(Qt::StrongFocus);
    page->move(0, 400);
    window.resize(300, 500);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->SetWriter([&place](int, const std::u16string& row, const std::u16string& value) {
        WritePropertyRow(place, row, value, {});
        return &place;
    });
    view->ShowProperties(place);
    QTreeWidgetItem* item = view->Row(QStringLiteral("y"));
    view->Grid()->setCurrentItem(item, 1);
    auto* spin = view->Grid()->findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    spin->setFocus();
    spin->setValue(321);
    page->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(place.GetY(), 321);
}
