/*
 * Collects the wizard pictures that replace skin pictures and writes the resource lines for them.
 * wizard_pictures lists the folder named by the manifest's pictures value, keeps each file whose
 * stem is a catalogue id and whose extension suits that picture's kind, and checks its header for
 * kind and pixel size, keeping one file per id. emit_skin_rc then walks the whole catalogue, using
 * an accepted file where there is one and the skin folder's default otherwise.
 */
#include "tools/manifest_compiler/wizard_pictures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "skin/skin_picture_sizes.h"

namespace fs = std::filesystem;

namespace {

const char* extension_of(PictureKind kind) {
    return kind == PictureKind::jpeg ? ".jpg" : kind == PictureKind::bmp ? ".bmp" : ".png";
}

const char* name_of(PictureKind kind) {
    return kind == PictureKind::jpeg ? "a JPEG" : kind == PictureKind::bmp ? "a BMP" : "a PNG";
}

// Two bytes, most significant first: 0x01 0x2C gives 300.
unsigned big16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}

unsigned big32(const std::string& b, size_t at) { return big16(b, at) << 16 | big16(b, at + 2); }

// Four bytes, least significant first, read as signed, so a BMP height stored as 0xFFFFFF9C
// becomes -100.
long little32(const std::string& b, size_t at) {
    unsigned v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return static_cast<int32_t>(v);
}

struct Header {
    // Stays false for an unrecognized file and for a JPEG in which no start-of-frame segment is
    // found.
    bool known = false;
    PictureKind kind = PictureKind::png;
    long width = 0, height = 0;
};

// The kind from the first bytes, the size from the header (a JPEG's from its
// first start-of-frame segment; a BMP's height may be negative: top-down).
Header read_header(const std::string& b) {
    Header h;
    // PNG: after the 8-byte signature and the IHDR chunk's length and type, the width sits at
    // offset 16 and the height at 20.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        h = {true, PictureKind::png, static_cast<long>(big32(b, 16)), static_cast<long>(big32(b, 20))};
    } else if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        h = {true, PictureKind::bmp, little32(b, 18), std::labs(little32(b, 22))};
    } else if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
        h.kind = PictureKind::jpeg;
        // Each JPEG segment is FF, a marker and a two-byte length that counts itself; SOF0..SOF3
        // hold the height at +5 and the width at +7. The walk stops at a byte that is not FF, or
        // when fewer than ten bytes remain, which is what reading the width needs.
        for (size_t at = 2; at + 9 < b.size() && static_cast<unsigned char>(b[at]) == 0xFF;) {
            const unsigned marker = static_cast<unsigned char>(b[at + 1]);
            if (marker >= 0xC0 && marker <= 0xC3) {
                h = {true, PictureKind::jpeg, static_cast<long>(big16(b, at + 7)), static_cast<long>(big16(b, at + 5))};
                break;
            }
            at += 2 + big16(b, at + 2);
        }
    }
    return h;
}

const SkinPictureSize* catalogue_entry(const std::string& stem) {
    for (const SkinPictureSize& p : kSkinPictureSizes) {
        // The stem must equal the decimal id exactly, so a stem of 07 matches no entry.
        if (std::to_string(p.id) == stem) return &p;
    }
    return nullptr;
}

}  // namespace

std::vector<WizardPicture> wizard_pictures(const ManifestModel& m, Diagnostics* diag) {
    std::vector<WizardPicture> found;
    // An empty or unconverted pictures value means no pictures of its own and no error.
    if (!m.pictures.converted || m.pictures.utf8.empty()) return found;
    const fs::path dir = (m.manifest_file.parent_path() / m.pictures.utf8).lexically_normal();
    const auto report = [&](const std::string& reason) {
        if (diag != nullptr) diag->error(m.pictures, reason);
    };
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        report("is not a folder beside the manifest (" + dir.string() + ")");
        return found;
    }
    std::map<int, WizardPicture> by_id;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) files.push_back(entry.path());
    // Sorting fixes which duplicate is kept: 3.jpeg sorts before 3.jpg, so 3.jpeg is taken and
    // 3.jpg is reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const SkinPictureSize* wanted = catalogue_entry(file.stem().string());
        std::string extension = file.extension().string();
        // Lower-cased, so 5.PNG is accepted just like 5.png.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (wanted == nullptr ||
            !(extension == extension_of(wanted->kind) || (wanted->kind == PictureKind::jpeg && extension == ".jpeg"))) {
            report(name + ": not a wizard picture's name; each is named <id>" +
                   (wanted ? std::string(extension_of(wanted->kind)) : std::string(".png")) +
                   " after the skin picture it replaces (skin/skin_picture_sizes.h)");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Header h = read_header(bytes);
        const std::string expected = std::to_string(wanted->width) + " x " + std::to_string(wanted->height);
        // The kind is taken from the bytes, not the extension, so a PNG file named with .jpg is
        // refused.
        if (!h.known || h.kind != wanted->kind) {
            report(name + ": is not " + name_of(wanted->kind) + " picture, which picture " +
                   std::to_string(wanted->id) + " (" + wanted->role + ") is");
            continue;
        }
        if (h.width != wanted->width || h.height != wanted->height) {
            report(name + ": is " + std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels; picture " +
                   std::to_string(wanted->id) + " (" + wanted->role + ") is " + expected);
            continue;
        }
        // emplace keeps the first file for an id; the map then hands the pictures back in id
        // order.
        if (!by_id.emplace(wanted->id, WizardPicture{wanted->id, file, std::move(bytes)}).second) {
            report(name + ": a second file for picture " + std::to_string(wanted->id));
        }
    }
    for (auto& [id, picture] : by_id) found.push_back(std::move(picture));
    return found;
}

std::string emit_skin_rc(const ManifestModel& m, const fs::path& skin_dir, const fs::path& copies_dir,
                         std::vector<OutputFile>& outputs, std::vector<fs::path>& sources) {
    // No Diagnostics here, so a refused file just leaves its entry to the skin default.
    std::vector<WizardPicture> own = wizard_pictures(m, nullptr);
    std::string out;
    for (const SkinPictureSize& p : kSkinPictureSizes) {
        const auto it = std::find_if(own.begin(), own.end(), [&](const WizardPicture& w) { return w.id == p.id; });
        fs::path file;
        if (it != own.end()) {
            // The copy takes its kind's own extension, so a 3.jpeg source is written as 3.jpg.
            file = copies_dir / (std::to_string(p.id) + extension_of(p.kind));
            outputs.push_back({file, std::move(it->bytes)});
            sources.push_back(it->source);
        } else {
            file = skin_dir / (std::to_string(p.id) + extension_of(p.kind));
            sources.push_back(file);
        }
        // Every catalogue entry gets exactly one line, always typed PNG, with forward slashes from
        // generic_string.
        out += std::to_string(p.id) + " PNG \"" + file.generic_string() + "\"\n";
    }
    return out;
}
