// Reading the skin store as each window's engine does at start-up: inflate, decode, DeltaHue.
// Prints the median of many runs, for DeltaHue 0 (the stored value) and for a hue turn, and for
// the two windows' skins read one after the other.
//
// usage: bench_skin [runs=200]

#include "bench/figure.h"
#include "platform/skin/store/delta_hue.h"
#include "platform/skin/store/store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using bench::median_ms;

size_t pixel_count(const skin::SkinData& skin)
{
    size_t n = 0;
    for (const auto& image : skin.images)
        n += image.pixels.size();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::vector<uint8_t> store = read_file(TM_SKIN_STORE_FILE);
    if (store.empty()) {
        std::fprintf(stderr, "bench_skin: %s cannot be read\n", TM_SKIN_STORE_FILE);
        return 1;
    }
    skin::SkinData probe = skin::read_store(store);
    std::printf("store: %zu bytes; %zu images (%zu pixels), %zu objects\n", store.size(), probe.images.size(),
        pixel_count(probe), probe.objects.size());

    size_t sink = 0;
    auto read = [&](int delta_hue) {
        skin::SkinData skin = skin::shift_hue(skin::read_store(store), delta_hue);
        sink += skin.images.size();
    };
    double one = median_ms(runs, [&] { read(0); });
    double turned = median_ms(runs, [&] { read(30); });
    double both = median_ms(runs, [&] {
        read(0);
        read(0);
    });
    std::printf("read one skin, DeltaHue 0:    median %.3f ms (aim: under 5 ms)\n", one);
    std::printf("read one skin, DeltaHue 30:   median %.3f ms\n", turned);
    std::printf("read both windows' skins:     median %.3f ms (aim: under 10 ms)\n", both);
    bench::figure("read_both_skin_stores", both, "ms", 10, "aim", "value<10");
    return sink == 0 ? 1 : 0;
}
