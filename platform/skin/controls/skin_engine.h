#pragma once

// TSeSkinEngine: holds one window's skin, stored in the form as SkinStream (the skin store's bytes;
// a single 0 means no skin). The engine reads its store once, when its form has been read
// (Loaded), turns every image's hue by DeltaHue, and keeps the skin and its look for the linked
// controls (skin_paint.h). Engines that carry the same store and hue share one reading of it (the
// tool's windows do). A malformed store raises skin::SkinError from Loaded, so the form's
// creation fails with a clear message.

#include "platform/framework/component.h"
#include "platform/framework/controls/menu.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace skin {

class SkinData;
class SkinLook;

class TSeSkinEngine : public fw::TComponent {
public:
    explicit TSeSkinEngine(fw::TComponent* AOwner);
    ~TSeSkinEngine() override;

    static const fw::ClassInfo& StaticClass();
    const fw::ClassInfo& ClassType() const override { return StaticClass(); }

    int DeltaHue() const { return m_delta_hue; }
    void SetDeltaHue(int);
    const std::string& SkinStore() const { return m_skin_store; }
    void SetSkinStore(const std::string& name) { m_skin_store = name; }
    std::span<const std::uint8_t> SkinStream() const { return m_skin_stream; }
    void SetSkinStream(std::span<const std::uint8_t>);
    const std::string& SkinFile() const { return m_skin_file; }
    void SetSkinFile(const std::string& file) { m_skin_file = file; }
    // The components' version; read-only (a stored value is accepted and changes nothing).
    static constexpr const char* Version() { return "2.8.9"; }

    fw::DesignInfo& Design() { return m_design; }

    // Reads SkinStream (and applies DeltaHue); throws SkinError for a malformed store and then holds
    // no skin. Called by Loaded; again only when a program changes the stream and wants it read.
    void ReadSkin();
    void Loaded() override;
    // The skin read, and its painters; both null when the store holds no skin or was not read.
    const SkinData* Skin() const;
    const SkinLook* Look() const;

    struct Reading;

private:
    int m_delta_hue = 0;
    std::string m_skin_store;
    std::vector<std::uint8_t> m_skin_stream { 0 };
    std::string m_skin_file;
    fw::DesignInfo m_design;
    std::shared_ptr<const Reading> m_reading;
};

} // namespace skin
