// skingen: builds a skin store from the skin's text sources.
//
//   skingen <source folder> <store file>
//
// The same sources give the same bytes on every run: nothing depends on the time, the machine or
// the order of a hash.

#include "tools/skingen/skin_source.h"
#include "tools/skingen/store_writer.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: skingen <source folder> <store file>\n";
        return 2;
    }
    try {
        skingen::Skin skin = skingen::load_skin(argv[1]);
        std::vector<uint8_t> bytes = skingen::store_bytes(skin);
        // Write beside the target and rename, so a failed run never leaves a half-written store.
        std::string temporary = std::string(argv[2]) + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(
                reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out)
                throw std::runtime_error(temporary + ": cannot be written");
        }
        if (std::rename(temporary.c_str(), argv[2]) != 0)
            throw std::runtime_error(std::string(argv[2]) + ": cannot be replaced");
        std::cout << "skingen: " << argv[2] << ": " << skin.images.size() << " images, "
                  << skin.objects.size() << " objects, " << bytes.size() << " bytes\n";
    } catch (const std::exception& e) {
        std::cerr << "skingen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
