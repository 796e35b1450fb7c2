// Stored placements applied to a form and stored back from it.
#include "qd/form_placement.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FormPlacement, StoredPlacementAppliedAndStoredBack)
{
    struct Row {
        const char* name;
        int state;
        // The VCL state expected on the form for the stored state beside it.
        TWindowState form_state;
    };
    const Row rows[] = {{"normal", QD_WS_NORMAL, wsNormal}, {"maximized", QD_WS_MAXIMIZED, wsMaximized}};
    for (const Row& r : rows) {
        ui_test::ensure_application();
        QD_windows_config saved;
        auto* item = static_cast<QD_window_config*>(saved.Add());
        item->Id = "main";
        item->Left = 30;
        item->Top = 40;
        item->Width = 300;
        item->Height = 200;
        item->WindowState = r.state;
        // Carried along with the placement: applying returns this text and storing takes it back.
        item->Data = "columns";

        std::unique_ptr<TForm> form(NewObject<TForm>(nullptr));
        // Built on the raw pointer and declared after the form, so it is destroyed before the form
        // is.
        FormPlacement target(form.get());
        EXPECT_EQ(find_window_config(&saved, "main")->apply_to_form(target), "columns") << r.name;
        EXPECT_EQ(form->WindowState(), r.form_state) << r.name;
        form->Show();
        ui_test::process_events();
        // The normal row can be checked exactly: left 30 plus width 300 gives 330, top 40 plus
        // height 200 gives 240.
        if (r.state == QD_WS_MAXIMIZED)
            EXPECT_GT(form->Width(), 300) << "a maximized window takes the screen";
        else
            EXPECT_EQ(form->BoundsRect(), TRect(30, 40, 330, 240)) << r.name;

        // Starts empty, so a count of one shows that storing added the entry itself.
        QD_windows_config again;
        store_window_config(&again, "main", target, "columns");
        ASSERT_EQ(again.Count(), 1) << r.name;
        const QD_window_config* p = again.item(0);
        // In the maximized row the live form is wider than this, yet the size to return to must
        // survive.
        EXPECT_EQ(TRect(p->Left, p->Top, p->Left + p->Width, p->Top + p->Height), TRect(30, 40, 330, 240))
            << r.name << ": the normal rectangle, not the maximized one";
        EXPECT_EQ(p->WindowState, r.state) << r.name;
        EXPECT_EQ(again.item(0)->Data, "columns") << r.name;
    }
}

} // namespace
