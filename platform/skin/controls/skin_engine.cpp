/*
 * Keeps a skin store's bytes and a hue as the form supplies them, and turns them into a skin and
 * its look once the form has been read. The property table feeds the setters, which check and keep
 * values without parsing anything; Loaded then calls ReadSkin, where the bytes are parsed. Results
 * are listed as weak references shared by the whole process, so engines with equal input hold one
 * result and it goes away with its last holder. Skin and Look hand out pointers into that result.
 */
#include "platform/skin/controls/skin_engine.h"

#include "platform/skin/controls/skin_paint.h"
#include "platform/skin/controls/skin_properties.h"
#include "platform/skin/store/delta_hue.h"
#include "platform/skin/store/store.h"

#include <algorithm>

namespace skin {

// A store read with a hue: its skin and the look built on it, shared by the engines that carry the
// same bytes and hue.
struct TSeSkinEngine::Reading {
    // The bytes and hue as the engine was given them, before any shifting: together they are the
    // key that ReadSkin compares.
    std::vector<std::uint8_t> stream;
    int delta_hue = 0;
    SkinData skin;
    std::unique_ptr<SkinLook> look;
};

namespace {

// The readings that some engine still holds.
std::vector<std::weak_ptr<const TSeSkinEngine::Reading>>& readings()
{
    static std::vector<std::weak_ptr<const TSeSkinEngine::Reading>> list;
    return list;
}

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

TSeSkinEngine::~TSeSkinEngine() = default;

void TSeSkinEngine::ReadSkin()
{
    // Dropped before parsing, so an exception from read_store leaves the engine with no skin. If
    // this engine was the last holder, the old reading expires here and the next step removes its
    // entry.
    m_reading.reset();
    auto& list = readings();
    std::erase_if(list, [](const auto& r) { return r.expired(); });
    for (const auto& weak : list) {
        auto held = weak.lock();
        // The hue is compared as a number, so 0 and 360 make two readings even over the same
        // bytes.
        if (held && held->delta_hue == m_delta_hue && held->stream == m_skin_stream) {
            m_reading = std::move(held);
            return;
        }
    }
    SkinData data = read_store(m_skin_stream);
    // A store without a skin is not listed, and m_reading stays null.
    if (!data.has_skin)
        return;
    if (m_delta_hue != 0)
        data = shift_hue(std::move(data), m_delta_hue);
    auto reading = std::make_shared<Reading>();
    reading->stream = m_skin_stream;
    reading->delta_hue = m_delta_hue;
    reading->skin = std::move(data);
    // Built from the skin in its final place in the reading, not from the local data that was
    // moved away.
    reading->look = std::make_unique<SkinLook>(reading->skin);
    list.push_back(reading);
    m_reading = std::move(reading);
}

const SkinData* TSeSkinEngine::Skin() const
{
    return m_reading ? &m_reading->skin : nullptr;
}

const SkinLook* TSeSkinEngine::Look() const
{
    return m_reading ? m_reading->look.get() : nullptr;
}

void TSeSkinEngine::Loaded()
{
    fw::TComponent::Loaded();
    ReadSkin();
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
