// The two real forms, read from their embedded definitions: the component trees, the settings that
// the loading rules leave, the references and the handler bindings; and the embedded pictures.

#include "forms/UTickmtr.h"
#include "forms/Unit1.h"
#include "forms/embedded.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/reader/form_parser.h"
#include "platform/framework/reader/resources.h"
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using skin::TSeSkinButton;

// Gives the name to show as a component's parent. Controls and menu items keep their parents in
// unrelated classes, so each is tried in turn by dynamic_cast; a component that is neither gives
// an empty string, which is why rows such as "SeSkinEngine1: TSeSkinEngine in " end in a space.
std::string parent_name(fw::TComponent* c)
{
    if (auto* control = dynamic_cast<fw::TControl*>(c))
        return control->Parent() ? control->Parent()->Name() : "";
    if (auto* item = dynamic_cast<skin::TSeCustomItem*>(c)) {
        if (!item->Parent())
            return "";
        // A parent item without an owner is taken to be the menu's own root, which has no stored
        // name to report, so its children read "(menu)". An item nested under another owned item
        // would show that item's name.
        fw::TComponent* owner = item->Parent()->Owner();
        return owner ? item->Parent()->Name() : "(menu)";
    }
    return "";
}

// Name, class and parent of every component the form owns, in creation order.
std::vector<std::string> tree(const fw::TComponent& form)
{
    std::vector<std::string> rows;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        fw::TComponent* c = form.Components(i);
        // The order of the rows is part of what the tests compare, so they must not be sorted
        // here.
        rows.push_back(c->Name() + ": " + std::string(c->ClassType().name) + " in " + parent_name(c));
    }
    return rows;
}

// True when the event holds a BoundMethod of exactly this form class and its member pointer is the
// given handler. An empty event or another kind of callable gives a null target and so false. The
// object the method is bound to is not compared.
template <class Form> bool bound_to(const fw::TNotifyEvent& event, void (Form::*handler)(fw::TObject*))
{
    auto* bound = event.template target<fw::BoundMethod<Form>>();
    return bound && bound->handler == handler;
}

// The whole list is compared at once, so a component that is missing, added, renamed, moved to
// another parent or created in another order fails the test.
TEST(MainForm, LoadsItsTreeInStoredOrder)
{
    TFormTickmeter form(nullptr);
    EXPECT_EQ(tree(form),
        (std::vector<std::string> {
            "PageControl: TPageControl in FormTickmeter",
            "TabSheet: TTabSheet in PageControl",
            "LabelInfo: TLabel in TabSheet",
            "LabelWeb: TLabel in TabSheet",
            "SeSkinLabel1: TSeSkinLabel in TabSheet",
            "BitBtnStart: TSeSkinButton in FormTickmeter",
            "BitBtnStop: TSeSkinButton in FormTickmeter",
            "SeSkinEngine1: TSeSkinEngine in ",
            "SeSkinForm1: TSeSkinForm in ",
            "SeSkinPopupMenu1: TSeSkinPopupMenu in ",
            "Start: TSeSkinItem in (menu)",
            "CustomItem1: TSeSkinItem in (menu)",
            "About1: TSeSkinItem in (menu)",
            "Exit1: TSeSkinItem in (menu)",
        }));
    // The fields hold the components of their names.
    EXPECT_EQ(form.PageControl.get(), form.FindComponent("PageControl"));
    EXPECT_EQ(form.Exit1.get(), form.FindComponent("Exit1"));
    EXPECT_EQ(form.SeSkinLabel1.get(), form.FindComponent("SeSkinLabel1"));

    EXPECT_EQ(form.Caption(), "Tickmeter ");
    EXPECT_EQ(form.ClientWidth(), 377);
    EXPECT_EQ(form.ClientHeight(), 203);
    EXPECT_EQ(form.Position(), fw::TPosition::poScreenCenter);
    EXPECT_EQ(form.BorderIcons(), 0u);
    EXPECT_FALSE(form.AutoScroll());
    // A negative height is the character height in pixels: 8 points at 96 pixels per inch is 8 *
    // 96 / 72 = 10.67, rounded to 11. The -24 of SeSkinLabel1 below is 18 points in the same way.
    EXPECT_EQ(form.Font().Height(), -11);
    EXPECT_EQ(form.PixelsPerInch(), 96);
    // Only the form's direct windowed children are expected here, in tab order; TabSheet belongs
    // to PageControl and so is not in the list.
    EXPECT_EQ(form.TabOrderList(),
        (std::vector<fw::TWinControl*> { form.PageControl, form.BitBtnStart, form.BitBtnStop }));

    // Rectangles are left, top, width and height, relative to the parent. TabSheet below leaves a
    // border of 4 on every side of PageControl: 4 + 349 + 4 = 357 and 4 + 145 + 4 = 153.
    EXPECT_EQ(form.PageControl->BoundsRect(), (fw::Rect { 8, 8, 357, 153 }));
    EXPECT_EQ(form.PageControl->ActivePage(), form.TabSheet.get());
    EXPECT_FALSE(form.TabSheet->TabVisible());
    EXPECT_EQ(form.TabSheet->BoundsRect(), (fw::Rect { 4, 4, 349, 145 }));
    EXPECT_EQ(form.LabelInfo->Caption(),
        "Program measures speed of CPU. It works only on Pentium or higher processors.");
    EXPECT_TRUE(form.LabelInfo->WordWrap());
    EXPECT_FALSE(form.LabelInfo->AutoSize());
    EXPECT_EQ(form.LabelInfo->Font().Style(), fw::fsBold);
    EXPECT_EQ(form.LabelInfo->Font().Color(), fw::clBlue);
    EXPECT_EQ(form.LabelInfo->Font().Charset(), fw::ANSI_CHARSET);
    EXPECT_EQ(form.LabelWeb->BoundsRect(), (fw::Rect { 0, 112, 349, 25 }));
    EXPECT_EQ(form.SeSkinLabel1->Caption(), " Tickmeter: ?MHz");
    EXPECT_EQ(form.SeSkinLabel1->Font().Height(), -24);
    EXPECT_TRUE(form.SeSkinLabel1->Transparent());
    EXPECT_TRUE(form.SeSkinLabel1->AutoSize());
    EXPECT_FALSE(form.SeSkinLabel1->ParentColor());
}

// What one button of the main form should hold after loading. stock_glyph is the name of the
// resource whose bytes its glyph must equal.
struct ButtonRow {
    const char* name;
    bool enabled, default_, cancel;
    fw::TModalResult modal_result;
    skin::TBitBtnKind kind;
    const char* stock_glyph;
};

TEST(MainForm, ButtonsEndAsTheLoadingRulesLeaveThem)
{
    TFormTickmeter form(nullptr);
    // Start is the enabled default button and Stop the disabled cancel button, so a newly loaded
    // form offers only Start.
    const ButtonRow rows[] = {
        { "BitBtnStart", true, true, false, 1, skin::TBitBtnKind::bkOK, "SEBTN_OK" },
        { "BitBtnStop", false, false, true, 2, skin::TBitBtnKind::bkCancel, "SEBTN_CANCEL" },
    };
    for (const ButtonRow& row : rows) {
        auto* b = dynamic_cast<TSeSkinButton*>(form.FindComponent(row.name));
        // Fatal, because b is dereferenced below; a missing component and one of another class
        // both end up as null here.
        ASSERT_TRUE(b) << row.name;
        EXPECT_EQ(b->Enabled(), row.enabled) << row.name;
        EXPECT_EQ(b->Default(), row.default_) << row.name;
        EXPECT_EQ(b->Cancel(), row.cancel) << row.name;
        EXPECT_EQ(b->ModalResult(), row.modal_result) << row.name;
        EXPECT_EQ(b->Kind(), row.kind) << row.name;
        // The stock strips are 32 by 16 pixels, so two glyphs make each picture 16 by 16.
        EXPECT_EQ(b->NumGlyphs(), 2) << row.name;
        EXPECT_TRUE(b->TabStop()) << row.name;
        auto stock = fw::FindResource(row.stock_glyph);
        // The form of std::equal with both ends compares the lengths too, so a glyph that is cut
        // short fails instead of being read past its end.
        EXPECT_TRUE(std::equal(b->Glyph().begin(), b->Glyph().end(), stock.begin(), stock.end())) << row.name;
        EXPECT_EQ(b->SkinEngine(), form.SeSkinEngine1.get()) << row.name;
        EXPECT_EQ(b->SkinObject(), "Button") << row.name;
    }
    EXPECT_EQ(form.BitBtnStart->Caption(), "Start");
    EXPECT_EQ(form.BitBtnStop->Caption(), "Stop");
    EXPECT_EQ(form.BitBtnStart->BoundsRect(), (fw::Rect { 81, 168, 75, 25 }));
    EXPECT_EQ(form.BitBtnStop->BoundsRect(), (fw::Rect { 177, 168, 75, 25 }));
}

TEST(MainForm, LinksReferencesAndBindsHandlers)
{
    TFormTickmeter form(nullptr);
    // Pointers are compared, not names, so each reference must lead to this form's own component.
    // Some point forward: SeSkinLabel1 is created fifth and its engine eighth, so that link can be
    // made only once the later component exists.
    EXPECT_EQ(form.PopupMenu(), form.SeSkinPopupMenu1.get());
    EXPECT_EQ(form.SeSkinForm1->TrayMenu(), form.SeSkinPopupMenu1.get());
    EXPECT_EQ(form.SeSkinForm1->SkinEngine(), form.SeSkinEngine1.get());
    EXPECT_EQ(form.SeSkinPopupMenu1->SkinEngine(), form.SeSkinEngine1.get());
    EXPECT_EQ(form.SeSkinLabel1->SkinEngine(), form.SeSkinEngine1.get());
    EXPECT_EQ(form.SeSkinForm1->MagneticValue(), 20);
    // The skin form has its own set of border icons, apart from the form's BorderIcons, which the
    // tree test expects to be empty.
    EXPECT_EQ(form.SeSkinForm1->BorderIcons(),
        skin::kbiClose | skin::kbiSystemMenu | skin::kbiMinimize | skin::kbiMaximize | skin::kbiRollup
            | skin::kbiTray);
    EXPECT_TRUE(form.SeSkinPopupMenu1->DropShadow());
    EXPECT_EQ(form.SeSkinPopupMenu1->MenuAnimation(), fw::maBottomToTop);

    using F = TFormTickmeter;
    EXPECT_TRUE(bound_to(form.BitBtnStart->OnClick, &F::BitBtnStartClick));
    EXPECT_TRUE(bound_to(form.BitBtnStop->OnClick, &F::BitBtnStopClick));

    const skin::TSeCustomItem& items = form.SeSkinPopupMenu1->Items();
    // Fatal, because the loop below indexes four items.
    ASSERT_EQ(items.Count(), 4);
    // The rows are in menu order. Start and Stop share their handlers with the two buttons, so
    // changing either handler changes both ways in.
    struct {
        skin::TSeSkinItem* item;
        const char* caption;
        void (F::*handler)(fw::TObject*);
    } const rows[] = {
        { form.Start, "Start", &F::BitBtnStartClick },
        { form.CustomItem1, "Stop", &F::BitBtnStopClick },
        { form.About1, "About", &F::About1Click },
        { form.Exit1, "Exit", &F::Exit1Click },
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items.Items(i), rows[i].item);
        EXPECT_EQ(rows[i].item->Caption(), rows[i].caption);
        // All four items load enabled, even Stop, whose button loads disabled.
        EXPECT_TRUE(rows[i].item->Enabled());
        EXPECT_TRUE(bound_to(rows[i].item->OnClick, rows[i].handler)) << rows[i].caption;
    }
}

TEST(AboutBox, LoadsItsTreeInStoredOrder)
{
    TAboutBox box(nullptr);
    EXPECT_EQ(tree(box),
        (std::vector<std::string> {
            "Panel1: TPanel in AboutBox",
            "ProgramIcon: TImage in Panel1",
            "ProductName: TLabel in Panel1",
            "Comments: TLabel in Panel1",
            "SeSkinLabel1: TSeSkinLabel in Panel1",
            "OKButton: TSeSkinButton in AboutBox",
            "SeSkinEngine1: TSeSkinEngine in ",
            "SeSkinForm1: TSeSkinForm in ",
        }));
    EXPECT_EQ(box.Caption(), "About Tickmeter");
    EXPECT_EQ(box.ClientWidth(), 298);
    EXPECT_EQ(box.ClientHeight(), 213);
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(box.Panel1->BevelOuter(), fw::TBevelCut::bvLowered);
    EXPECT_EQ(box.Panel1->BevelInner(), fw::TBevelCut::bvRaised);
    EXPECT_FALSE(box.Panel1->TabStop());
    EXPECT_EQ(box.ProgramIcon->BoundsRect(), (fw::Rect { 8, 8, 65, 57 }));
    EXPECT_TRUE(box.ProgramIcon->Stretch());
    EXPECT_EQ(box.ProgramIcon->PictureClass(), "TIcon");
    EXPECT_EQ(box.ProgramIcon->Picture().width(), 32);
    auto icon = fw::FindResource("MAINICON");
    auto picture = box.ProgramIcon->PictureBytes();
    // The image holds the same bytes as the program's icon resource, so replacing one without the
    // other fails here. The icon is 32 wide and is stretched to the 65 by 57 control.
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), icon.begin(), icon.end()));
    EXPECT_EQ(box.ProductName->Caption(), "Tickmeter");
    EXPECT_TRUE(box.Comments->WordWrap());
    // Unlike the main form's label of the same name, this one has no engine, though its skin
    // object is set.
    EXPECT_EQ(box.SeSkinLabel1->SkinEngine(), nullptr);
    EXPECT_EQ(box.SeSkinLabel1->SkinObject(), "Label");
    EXPECT_EQ(box.OKButton->Caption(), "OK");
    EXPECT_TRUE(box.OKButton->Default());
    EXPECT_EQ(box.OKButton->ModalResult(), 1);
    // A custom button without a glyph, unlike the main form's bkOK button, yet it is also the
    // default and has the same modal result.
    EXPECT_EQ(box.OKButton->Kind(), skin::TBitBtnKind::bkCustom);
    EXPECT_TRUE(box.OKButton->Glyph().empty());
    EXPECT_EQ(box.OKButton->SkinEngine(), box.SeSkinEngine1.get());
    EXPECT_EQ(box.SeSkinForm1->TrayMenu(), nullptr);
    EXPECT_EQ(box.TabOrderList(), (std::vector<fw::TWinControl*> { box.Panel1, box.OKButton }));
}

TEST(Forms, BothCarryTheSameSkin)
{
    TFormTickmeter form(nullptr);
    TAboutBox box(nullptr);
    auto a = form.SeSkinEngine1->SkinStream();
    auto b = box.SeSkinEngine1->SkinStream();
    // Fatal, because a[0] is read next and two empty streams would compare equal.
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a[0] == 0 || a[0] == 2);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    EXPECT_EQ(form.SeSkinEngine1->SkinStore(), "Blue Skin II");
}

// Reads four bytes, lowest first: A8 08 00 00 gives 0x8A8, or 2216. The top byte is cast before
// its shift because it would otherwise be an int and reach the sign bit from 0x80 up. The caller
// must make sure that at + 3 is inside the span.
std::uint32_t u32(std::span<const std::uint8_t> d, std::size_t at)
{
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

std::uint16_t u16(std::span<const std::uint8_t> d, std::size_t at)
{
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

TEST(Resources, ProgramIconHasOne8BitImageWithAMask)
{
    // The test constructs no form and may run alone, so it initializes the units itself before
    // looking up a resource.
    forms::InitializeUnits();
    auto ico = fw::FindResource("MAINICON");
    // A 6-byte header, one 16-byte directory entry and the image. The image's 2216 bytes are a
    // 40-byte header, 1024 of palette, 1024 of pixels and 128 of mask.
    ASSERT_EQ(ico.size(), 6u + 16u + 2216u);
    EXPECT_EQ(u16(ico, 0), 0);
    EXPECT_EQ(u16(ico, 2), 1); // an icon
    EXPECT_EQ(u16(ico, 4), 1); // one image
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(u16(ico, 12), 8); // bits per pixel
    EXPECT_EQ(u32(ico, 14), 2216u);
    // The image's offset in the file, straight after header and entry: 6 + 16 = 22.
    EXPECT_EQ(u32(ico, 18), 22u);
    auto image = ico.subspan(22);
    EXPECT_EQ(u32(image, 0), 40u);
    EXPECT_EQ(u32(image, 4), 32u);
    EXPECT_EQ(u32(image, 8), 64u); // colour and mask
    EXPECT_EQ(u16(image, 14), 8);
    // The palette has 256 entries of 4 bytes; the pixels take 32 * 32 bytes, one each.
    const std::size_t palette = 40, pixels = palette + 1024, mask = pixels + 1024;
    // Corners transparent: mask bit set, colour index 0. The middle of the chip opaque and dark.
    auto mask_bit = [&](int x, int y) {
        // Rows are stored bottom up, 4 bytes each, with the leftmost pixel in the highest bit. For
        // (16, 14) that is byte (31 - 14) * 4 + 2 = 70, bit 7.
        return (image[mask + static_cast<std::size_t>((31 - y) * 4 + x / 8)] >> (7 - x % 8)) & 1;
    };
    auto index = [&](int x, int y) { return image[pixels + static_cast<std::size_t>((31 - y) * 32 + x)]; };
    EXPECT_EQ(mask_bit(0, 0), 1);
    EXPECT_EQ(index(0, 0), 0);
    EXPECT_EQ(mask_bit(31, 31), 1);
    EXPECT_EQ(mask_bit(16, 14), 0);
    auto colour = [&](int i) {
        // Palette entries are stored as blue, green, red and an unused byte, hence the reversed
        // indices below.
        std::size_t at = palette + static_cast<std::size_t>(i) * 4;
        return gfx::Color::from_rgb(image[at + 2], image[at + 1], image[at]);
    };
    gfx::Color centre = colour(index(16, 14));
    EXPECT_LT(centre.r() + centre.g() + centre.b(), 150);
    gfx::Color chip = colour(index(16, 19));
    EXPECT_GT(chip.g(), chip.r() + 64);
    // Decoded, transparent pixels have no alpha and the chip is opaque.
    gfx::Image decoded = gfx::decode_ico(ico);
    EXPECT_EQ(decoded.width(), 32);
    EXPECT_EQ(decoded.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(decoded.pixel(16, 19) >> 24, 0xFFu);
}

TEST(Resources, StockGlyphsAreTealBackedStripsWhoseStoredCopiesMatch)
{
    forms::InitializeUnits();
    auto text = fw::FindResource("TFORMTICKMETER");
    fw::FormObject root
        = fw::ParseForm(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    for (auto [button, stock] :
        { std::pair { "BitBtnStart", "SEBTN_OK" }, std::pair { "BitBtnStop", "SEBTN_CANCEL" } }) {
        auto bmp = fw::FindResource(stock);
        // 54 bytes are the 14-byte file header and the 40-byte info header, so the read at offset
        // 28 stays inside.
        ASSERT_GE(bmp.size(), 54u);
        EXPECT_EQ(u16(bmp, 28), 4) << stock; // 16 colours
        gfx::Image strip = gfx::decode_bmp(bmp);
        ASSERT_EQ(strip.width(), 32);
        ASSERT_EQ(strip.height(), 16);
        EXPECT_EQ(strip.pixel(0, 15), 0xFF008080u) << stock;

        // The form's own Glyph.Data: a length of 1,090 and a 16-bit bitmap of the same picture.
        const fw::FormObject* object = nullptr;
        // One level is enough: both buttons are direct children of the form.
        for (const fw::FormObject& child : root.children)
            if (child.name == button)
                object = &child;
        ASSERT_TRUE(object);
        const fw::FormValue* data = nullptr;
        for (const fw::FormProperty& p : object->properties)
            if (p.name == "Glyph.Data")
                data = &p.value;
        ASSERT_TRUE(data);
        // The 4-byte length is followed by the 1090 bytes it counts. The pixels take 32 * 16 * 2 =
        // 1024 of those, the headers before them the other 66.
        ASSERT_EQ(data->bytes.size(), 1094u);
        EXPECT_EQ(u32(data->bytes, 0), 1090u);
        auto file = std::span(data->bytes).subspan(4);
        EXPECT_EQ(u16(file, 28), 16);
        gfx::Image stored = gfx::decode_bmp(file);
        // 5 bits a channel: the same colours, to their top five bits.
        auto five = [](std::uint32_t argb) { return argb & 0xF8F8F8u; };
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(five(stored.pixel(x, y)), five(strip.pixel(x, y)))
                    << stock << " at " << x << "," << y;
    }
}

} // namespace

namespace {

TEST(MainForm, AFormThatCannotBeReadFailsItsConstructionAndLeavesNothing)
{
    forms::InitializeUnits();
    auto saved = fw::FindResource("TFORMTICKMETER");
    std::string text(reinterpret_cast<const char*>(saved.data()), saved.size());
    // Break the last handler binding, so that nearly the whole form has been created by then.
    std::size_t at = text.rfind("OnClick = Exit1Click");
    ASSERT_NE(at, std::string::npos);
    // Static, so that the text outlives the registration made from it below.
    static std::string broken;
    // 20 is the length of "OnClick = Exit1Click". The new name is just as long, and the form has
    // no handler called that.
    broken = text.substr(0, at) + "OnClick = Exit2Click" + text.substr(at + 20);
    fw::RegisterResource("TFORMTICKMETER", broken);
    try {
        TFormTickmeter form(nullptr);
        // Reached only when the constructor returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const fw::EReadError& e) {
        EXPECT_NE(e.Message().find("Exit1.OnClick"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Handler Exit2Click not found"), std::string::npos) << e.Message();
    }
    // The registration holds for the whole process, so the good definition is put back before
    // other tests load the form. The form built next shows that the failed one left nothing in the
    // way: it has all 14 components of the tree test.
    fw::RegisterResource("TFORMTICKMETER", saved);
    TFormTickmeter form(nullptr);
    EXPECT_EQ(form.ComponentCount(), 14);
}

} // namespace
