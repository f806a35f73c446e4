// Reading a form into a form object: classes by name, properties in stored order through their
// setters, references linked after the whole form, handlers bound by name, Loaded in load order;
// and a table of bad forms, each failing with its place named and leaving nothing behind.

#include "forms/embedded.h"
#include "platform/framework/controls/label.h"
#include "platform/framework/controls/standard_controls.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/properties.h"
#include "platform/framework/reader/form_reader.h"
#include "platform/framework/reader/published.h"
#include "platform/skin/controls/skin_button.h"
#include "platform/skin/controls/skin_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all probes, so it shows the order of the Loaded calls across the whole form. SetUp
// empties it before each test.
std::vector<std::string> g_loaded;

// A component that records when it is told it has been loaded, and what its reference then is.
class TProbe : public fw::TComponent {
public:
    explicit TProbe(fw::TComponent* owner)
        : fw::TComponent(owner)
    {
    }
    // Defined further down, because it needs the property table, and the table's setter needs the
    // complete class.
    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }
    void Loaded() override
    {
        // Records before the base call, so the entry shows the state the probe is in when its turn
        // comes. A probe First linked to Last, and still loading, gives "First->Last loading".
        g_loaded.push_back(
            Name() + (Ref ? "->" + Ref->Name() : std::string()) + (loading() ? " loading" : ""));
        fw::TComponent::Loaded();
    }
    bool loading() const { return ComponentState() & fw::kLoading; }

    // Not owned. It stays null until the reader links the reference.
    TProbe* Ref = nullptr;
};

const fw::PropertyInfo kProbeProperties[] = {
    { "Ref",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext& ctx) {
            // The cast holds because this table belongs to TProbe's class info. The closure below
            // keeps the pointer by value, so it does not depend on the parameter c once the setter
            // has returned.
            auto* self = &static_cast<TProbe&>(c);
            // The component named may come later in the text, so the setter hands over the name
            // and a function to call once it can be found. A component of another class leaves Ref
            // null, since dynamic_cast then gives null.
            ctx.reference(
                fw::ReadIdent(v), [self](fw::TComponent* t) { self->Ref = dynamic_cast<TProbe*>(t); });
        } },
};

const fw::ClassInfo& TProbe::StaticClass()
{
    // A local static is built on first use, so it does not depend on the order in which the source
    // files' globals are set up. The function in it is what lets the reader create a probe from a
    // class name.
    static const fw::ClassInfo info { "TProbe", &fw::TComponent::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TProbe(owner); }, kProbeProperties };
    return info;
}

// The form being filled. The reader asks it by name for the fields to fill, their classes and the
// handlers to bind.
class TTestForm : public fw::TForm, public fw::PublishedFields {
public:
    TTestForm()
        : fw::TForm(nullptr)
    {
    }
    static const fw::ClassInfo& StaticClass()
    {
        // It has no creating function because the tests construct the form themselves, and no
        // properties beyond those of TForm.
        static const fw::ClassInfo info { "TTestForm", &fw::TForm::StaticClass(), nullptr, {} };
        return info;
    }
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    // Returns the place where the reader stores a component of that name. Null is no error: probes
    // such as First are created without a field.
    fw::TComponent** FieldAddress(std::string_view name) override
    {
        if (fw::SameText(name, "Label1"))
            return Label1.address();
        if (fw::SameText(name, "Button1"))
            return Button1.address();
        return nullptr;
    }
    // Must know the same names as FieldAddress. The class given here lets the reader refuse a
    // TLabel named Button1 before it lands in a field of another type.
    const fw::ClassInfo* FieldClass(std::string_view name) const override
    {
        if (fw::SameText(name, "Label1"))
            return &fw::TLabel::StaticClass();
        if (fw::SameText(name, "Button1"))
            return &skin::TSeSkinButton::StaticClass();
        return nullptr;
    }
    // An empty event means there is no such handler, which the reader reports as an error. The
    // handler keeps a pointer to the form, so it must not be called after the form has gone.
    fw::TNotifyEvent MethodAddress(std::string_view name) override
    {
        if (fw::SameText(name, "Clicked"))
            return [this](fw::TObject*) { ++clicks; };
        return {};
    }

    fw::Published<fw::TLabel> Label1;
    fw::Published<skin::TSeSkinButton> Button1;
    int clicks = 0;
};

class FormReader : public testing::Test {
protected:
    // GoogleTest runs this once for each suite, and the two parameterised fixtures below inherit
    // it. The registrations are therefore repeated within one process and have to allow that.
    static void SetUpTestSuite()
    {
        fw::RegisterStandardControls();
        skin::RegisterSkinControls();
        forms::RegisterEmbeddedResources();
        fw::RegisterClass(TProbe::StaticClass());
    }
    void SetUp() override { g_loaded.clear(); }
};

TEST_F(FormReader, CreatesNamesFillsFieldsLinksAndBinds)
{
    TTestForm form;
    // First and Last refer to each other, so whichever is read first names a component that does
    // not exist yet.
    fw::ReadForm(form, R"(object Test: TTestForm
  Caption = 'Hello'
  object First: TProbe
    Ref = Last
  end
  object Label1: TLabel
    Caption = 'label'
    Left = 5
  end
  object Button1: TSeSkinButton
    OnClick = Clicked
  end
  object Last: TProbe
    Ref = First
  end
end
)");
    EXPECT_EQ(form.Name(), "Test");
    EXPECT_EQ(form.Caption(), "Hello");
    // First, Label1, Button1 and Last, in that order, which puts Label1 at index 1.
    ASSERT_EQ(form.ComponentCount(), 4);
    EXPECT_EQ(form.Components(1), form.Label1.get());
    EXPECT_EQ(form.Label1->Caption(), "label");
    EXPECT_EQ(form.Label1->Left(), 5);
    EXPECT_EQ(form.Label1->Parent(), &form);
    EXPECT_EQ(form.Label1->Owner(), &form);
    // Clicking the button shows that the name Clicked in the text was bound to this form's own
    // handler.
    form.Button1->Click();
    EXPECT_EQ(form.clicks, 1);
    // Loaded comes after every reference is linked, in load order, each still loading until its turn.
    EXPECT_EQ(g_loaded, (std::vector<std::string> { "First->Last loading", "Last->First loading" }));
    // Loading has also ended for the form itself, not just for the components in it.
    EXPECT_FALSE(form.ComponentState() & fw::kLoading);
}

// Property lines for one button and the state they must leave it in.
struct ButtonCase {
    const char* properties;
    bool default_;
    fw::TModalResult modal_result;
    const char* caption;
    int num_glyphs;
};

// FormReader already derives from testing::Test, so the parameter comes in through
// WithParamInterface and not TestWithParam, which would bring in a second Test base.
class ButtonLoading : public FormReader, public testing::WithParamInterface<ButtonCase> { };

TEST_P(ButtonLoading, AppliesPropertiesInStoredOrder)
{
    const ButtonCase& c = GetParam();
    TTestForm form;
    fw::ReadForm(form,
        std::string("object Test: TTestForm\n  object Button1: TSeSkinButton\n") + c.properties
            + "\n  end\nend\n");
    EXPECT_EQ(form.Button1->Default(), c.default_) << c.properties;
    EXPECT_EQ(form.Button1->ModalResult(), c.modal_result) << c.properties;
    EXPECT_EQ(form.Button1->Caption(), c.caption) << c.properties;
    EXPECT_EQ(form.Button1->NumGlyphs(), c.num_glyphs) << c.properties;
}

// Each line acts on what the earlier ones left. Cancel = True sets the modal result to 2, and a
// later ModalResult = 0 wins over it. Kind sets several properties at once but keeps a caption
// that is already there, so 'Go' survives bkOK. In the last case bkCancel turns Default off again,
// and the later Cancel = False leaves the modal result at 2.
INSTANTIATE_TEST_SUITE_P(FormReader, ButtonLoading,
    testing::Values(ButtonCase { "Cancel = True", false, 2, "", 1 },
        ButtonCase { "Cancel = True\n ModalResult = 0", false, 0, "", 1 },
        ButtonCase { "Kind = bkCancel", false, 2, "Cancel", 2 },
        ButtonCase { "Caption = 'Go'\n Kind = bkOK", true, 1, "Go", 2 },
        ButtonCase { "Kind = bkOK\n Default = False\n NumGlyphs = 1", false, 1, "OK", 1 },
        ButtonCase { "Default = True\n Kind = bkCancel\n Cancel = False", false, 2, "Cancel", 2 }));

struct BadForm {
    const char* what;
    const char* body; // objects after a good first one, inside the root
    std::string message;
};

class BadForms : public FormReader, public testing::WithParamInterface<BadForm> { };

TEST_P(BadForms, FailNamingThePlaceAndFreeEverything)
{
    const BadForm& bad = GetParam();
    TTestForm form;
    std::string text
        = std::string("object Test: TTestForm\n  object Label1: TLabel\n    Caption = 'x'\n  end\n")
        + bad.body + "end\n";
    try {
        fw::ReadForm(form, text);
        FAIL() << bad.what << ": no error";
    } catch (const fw::EFilerError& e) {
        EXPECT_EQ(e.Message(), bad.message) << bad.what;
    }
    // The form outlives the failed read, so its lists and fields can be checked for leftovers.
    // Label1 must be null again, because the label it pointed to has been freed.
    EXPECT_EQ(form.ComponentCount(), 0) << bad.what;
    EXPECT_EQ(form.ControlCount(), 0) << bad.what;
    EXPECT_EQ(form.Label1.get(), nullptr) << bad.what;
    EXPECT_EQ(form.Button1.get(), nullptr) << bad.what;
    // Some of the bodies create probes before they fail, so this shows that no component is told
    // it has loaded when the form as a whole fails.
    EXPECT_TRUE(g_loaded.empty()) << bad.what;
}

INSTANTIATE_TEST_SUITE_P(FormReader, BadForms,
    testing::Values(BadForm { "unknown class", "  object X: TNoSuchClass\n  end\n",
                        "Error reading X at line 5: Class TNoSuchClass not found" },
        BadForm { "unknown property", "  object P: TProbe\n  end\n  object B: TLabel\n    Bogus = 1\n  end\n",
            "Error reading B.Bogus at line 8: Property Bogus does not exist" },
        BadForm { "unknown handler", "  object Button1: TSeSkinButton\n    OnClick = NoSuchHandler\n  end\n",
            "Error reading Button1.OnClick at line 6: Handler NoSuchHandler not found" },
        BadForm { "wrong kind of value", "  object B: TLabel\n    Caption = 12\n  end\n",
            "Error reading B.Caption at line 6: Invalid property value" },
        BadForm { "value out of range", "  object Button1: TSeSkinButton\n    BlendValue = 300\n  end\n",
            "Error reading Button1.BlendValue at line 6: Invalid property value" },
        BadForm { "unknown reference", "  object P: TProbe\n    Ref = Nobody\n  end\n",
            "Error reading P.Ref at line 6: Component Nobody not found" },
        BadForm { "reference of another class",
            "  object Button1: TSeSkinButton\n    SkinEngine = Label1\n  end\n",
            "Error reading Button1.SkinEngine at line 6: Invalid property value" },
        BadForm { "field of another class", "  object Button1: TLabel\n  end\n",
            "Error reading Button1 at line 5: Field Button1 is a TSeSkinButton, not a TLabel" },
        BadForm { "name used twice", "  object P: TProbe\n  end\n  object P: TProbe\n  end\n",
            "Error reading P at line 7: A component named P already exists" },
        BadForm { "glyph length past its data",
            "  object Button1: TSeSkinButton\n    Glyph.Data = {\n      0600000042}\n  end\n",
            "Error reading Button1.Glyph.Data at line 6: Glyph data of 1 bytes says it has 6" },
        BadForm { "truncated icon picture",
            "  object I: TImage\n    Picture.Data = {055449636F6E000001}\n  end\n",
            "Error reading I.Picture.Data at line 6: Invalid picture: ICO: the icon directory lies past the "
            "end of "
            "the data (0 + 6 bytes of 3)" },
        BadForm { "kind without a stock glyph", "  object Button1: TSeSkinButton\n    Kind = bkYes\n  end\n",
            "Error reading Button1.Kind at line 6: Resource SEBTN_YES not found" },
        BadForm { "item outside a menu", "  object Item: TSeSkinItem\n  end\n",
            "Error reading Item at line 5: A menu item must lie in a menu or another item" }));

TEST_F(FormReader, RejectsAFormOfAnotherClass)
{
    TTestForm form;
    // The class named in the text has to match the form passed in, even when the text is otherwise
    // well formed.
    EXPECT_THROW(fw::ReadForm(form, "object Test: TOtherForm\nend\n"), fw::EReadError);
}

} // namespace
