#include "platform/skin/controls/skin_engine.h"

#include "platform/skin/controls/skin_properties.h"

namespace skin {

namespace {

TSeSkinEngine& engine(fw::TComponent& c)
{
    return static_cast<TSeSkinEngine&>(c);
}

const fw::PropertyInfo kEngineProperties[] = {
    { "DeltaHue",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).SetDeltaHue(read_range(v, -360, 360));
        } },
    { "SkinStore",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).SetSkinStore(fw::ReadString(v));
        } },
    { "SkinStream",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).SetSkinStream(read_binary(v));
        } },
    { "SkinFile",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).SetSkinFile(fw::ReadString(v));
        } },
    { "Version", [](fw::TComponent&, const fw::FormValue& v, fw::ReadContext&) { (void)fw::ReadString(v); } },
    { "Left",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).Design().left = fw::ReadInt(v);
        } },
    { "Top",
        [](fw::TComponent& c, const fw::FormValue& v, fw::ReadContext&) {
            engine(c).Design().top = fw::ReadInt(v);
        } },
};

} // namespace

const fw::ClassInfo& TSeSkinEngine::StaticClass()
{
    static const fw::ClassInfo info { "TSeSkinEngine", &fw::TComponent::StaticClass(),
        [](fw::TComponent* owner) -> fw::TComponent* { return new TSeSkinEngine(owner); },
        kEngineProperties };
    return info;
}

TSeSkinEngine::TSeSkinEngine(fw::TComponent* AOwner)
    : fw::TComponent(AOwner)
{
}

void TSeSkinEngine::SetDeltaHue(int hue)
{
    if (hue < -360 || hue > 360)
        fw::InvalidPropertyValue();
    m_delta_hue = hue;
}

void TSeSkinEngine::SetSkinStream(std::span<const std::uint8_t> data)
{
    // An empty stream is the same as "no skin".
    if (data.empty())
        m_skin_stream.assign(1, 0);
    else
        m_skin_stream.assign(data.begin(), data.end());
}

} // namespace skin
