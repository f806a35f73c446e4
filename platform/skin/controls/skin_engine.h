#pragma once

// TSeSkinEngine: holds one window's skin, stored in the form as SkinStream (the skin store's bytes;
// a single 0 means no skin). Reading the store and drawing with it belong to the skinned controls.

#include "platform/framework/component.h"
#include "platform/framework/controls/menu.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skin {

class TSeSkinEngine : public fw::TComponent {
public:
    explicit TSeSkinEngine(fw::TComponent* AOwner);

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

private:
    int m_delta_hue = 0;
    std::string m_skin_store;
    std::vector<std::uint8_t> m_skin_stream { 0 };
    std::string m_skin_file;
    fw::DesignInfo m_design;
};

} // namespace skin
