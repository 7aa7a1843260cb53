/*
 * Runs the mura engine, obtained from a library loaded at run time, on synthetic fields whose
 * answer is known by construction. A field is described in CIELAB and converted to X, Y and Z
 * planes; the fixture hands these to a fresh engine, runs it and records the progress steps. The
 * tests then read the engine's figures, points and bitmap files. Trim, filter and geometry
 * settings stay in the engine between runs, so a test that runs it several times sets again
 * whatever has to differ.
 */
#include "extlibs/ZyMura/MuraEngine.h"
#include "TestFolder.h"
#include "platform/DynamicLibrary.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int N = 980;
// Used both to build the fields and as the engine's reference white. The two must agree, or a
// field with a = b = 0 would no longer be neutral to the engine.
constexpr double Xw = 95.047, Yw = 100.0, Zw = 108.883;

// Loads the library once and returns null if that fails, which SetUp turns into a test failure.
// The handle is static as well, so that the code behind the returned pointer stays loaded.
zy::GetMuraInstance_Fn Entry() {
    static zy::platform::DynamicLibrary lib;
    static zy::GetMuraInstance_Fn entry = [] {
        static int anchor;
        if (!lib.Load(zy::MuraLibraryName, &anchor)) return zy::GetMuraInstance_Fn{};
        return reinterpret_cast<zy::GetMuraInstance_Fn>(lib.Symbol(zy::MuraInstanceEntry));
    }();
    return entry;
}

// The engine is created inside the library, so it is released through its own Destroy and not with
// delete.
struct EngineDeleter {
    void operator()(zy::MuraEngine* e) const { e->Destroy(); }
};
using Engine = std::unique_ptr<zy::MuraEngine, EngineDeleter>;

// Inverse of the CIELAB curve: a cube above 6/29 and a straight line below, which meet at that
// point. For L = 80, f is 96 / 116 = 0.8276 and its cube 0.5668, so Y is about 56.7 of 100.
double LabFInverse(double f) {
    constexpr double d = 6.0 / 29.0;
    return f > d ? f * f * f : 3 * d * d * (f - 4.0 / 29.0);
}

// A 980 x 980 field given in CIELAB against the D65 white.
struct Field {
    std::vector<float> X, Y, Z;
    Field() : X(N * N), Y(N * N), Z(N * N) {
        // Starts as a uniform neutral grey of L = 80, so a test sets just the pixels that are to
        // differ.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                Set(x, y, 80, 0, 0);
    }
    // L moves all three planes, a moves X alone and b moves Z alone, so a patch that changes only
    // a or b leaves the luminance plane as it was. Pixels are stored row by row, and x and y must
    // lie within 0..N-1.
    void Set(int x, int y, double L, double a, double b) {
        const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        const std::size_t i = static_cast<std::size_t>(y) * N + x;
        X[i] = static_cast<float>(Xw * LabFInverse(fx));
        Y[i] = static_cast<float>(Yw * LabFInverse(fy));
        Z[i] = static_cast<float>(Zw * LabFInverse(fz));
    }
};

struct BmpHeader {
    int width = 0, height = 0, bits = 0;
    std::size_t fileSize = 0;
};

// A file that is missing, short or not a bitmap gives a header of zeros, which then fails the size
// checks of the caller.
BmpHeader ReadBmpHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BmpHeader h;
    // 54 bytes are the 14-byte file header and the 40-byte info header; the fixed offsets read
    // below rely on them being there.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return h;
    auto u32 = [&](int o) {
        // Little-endian, as the format demands. The top byte is made unsigned first so that its
        // shift cannot run into the sign bit of an int.
        return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<unsigned>(b[o + 3]) << 24;
    };
    h.width = static_cast<int>(u32(18));
    h.height = static_cast<int>(u32(22));
    h.bits = b[28] | b[29] << 8;
    h.fileSize = b.size();
    return h;
}

class MuraEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Entry(), nullptr);
        m_engine.reset(Entry()());
        ASSERT_NE(m_engine, nullptr);
        // a folder the engine makes itself, inside one of this run's own
        m_work = m_scratch.Path() / "work";
        m_engine->SetWorkFolder(m_work.string().c_str());
        m_engine->SetUseCommonValue(0);
        m_engine->SetReferenceX(Xw);
        m_engine->SetReferenceY(Yw);
        m_engine->SetReferenceZ(Zw);
    }

    // Passes the engine pointers into the field, so the field must live until the run is over. The
    // steps are cleared first and so belong to this run alone. The callback captures nothing,
    // which lets it convert to a plain function pointer; the list reaches it through ctx.
    int Run(const Field& f) {
        m_engine->SetImages(N, f.X.data(), f.Y.data(), f.Z.data());
        m_steps.clear();
        return m_engine->Run(
            [](void* ctx, int step) {
                static_cast<std::vector<int>*>(ctx)->push_back(step);
                return 0;
            },
            &m_steps);
    }

    Engine m_engine;
    TestFolder m_scratch{"zy-mura-"};
    std::filesystem::path m_work;
    std::vector<int> m_steps;
};

TEST_F(MuraEngineTest, UniformFieldGivesNothingAndWritesFourPicturesAtTheTrimSize) {
    Field f;
    // Both ends of the trim are inclusive: 599 - 100 + 1 = 500 columns and 499 - 200 + 1 = 300
    // rows, the size expected of the pictures.
    m_engine->SetTrimLeft(100);
    m_engine->SetTrimTop(200);
    m_engine->SetTrimRight(599);
    m_engine->SetTrimBottom(499);
    ASSERT_GE(Run(f), 0);
    for (double v : {m_engine->GetOverall1(), m_engine->GetOverall2(), m_engine->GetOverall3(),
                     m_engine->GetLEdgeArea(), m_engine->GetUnevenLArea(), m_engine->GetCEdgeArea(),
                     m_engine->GetUnevenCArea(), m_engine->GetBright1(), m_engine->GetDark1(),
                     m_engine->GetLEdge1(), m_engine->GetCEdge1(), m_engine->GetDisparity1()})
        EXPECT_NEAR(v, 0.0, 1e-6);
    // -1 stands for no point found.
    EXPECT_EQ(m_engine->GetUnevenLPointA().x, -1);
    EXPECT_EQ(m_engine->GetUnevenCPoint().x, -1);
    for (const char* name : {"L_Edge.bmp", "UnevenL.bmp", "C_Edge.bmp", "UnevenC.bmp"}) {
        const BmpHeader h = ReadBmpHeader(m_work / "output" / name);
        EXPECT_EQ(h.width, 500) << name;
        EXPECT_EQ(h.height, 300) << name;
        EXPECT_EQ(h.bits, 24) << name;
        // 500 pixels of 3 bytes make rows of 1,500 bytes. That is a multiple of 4, so the format
        // adds no padding to them.
        EXPECT_EQ(h.fileSize, 54u + 1500u * 300u) << name;
    }
    // steps rise within 0..15 and end at 15
    ASSERT_FALSE(m_steps.empty());
    EXPECT_EQ(m_steps.front(), 0);
    EXPECT_EQ(m_steps.back(), 15);
    for (std::size_t i = 1; i < m_steps.size(); ++i)
        EXPECT_LE(m_steps[i - 1], m_steps[i]);
}

TEST_F(MuraEngineTest, SentinelsAndCommonWhiteChangeNothingOnAUniformField) {
    Field f;
    const float marks[] = {zy::OverRangeValue, zy::UnderRangeValue, zy::ErrorValue,
                           std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (int k = 0; k < 200; ++k) {
        // The multipliers scatter the marks over 200 different rows. Only Y is marked, so one bad
        // plane has to be enough to keep a pixel out of the results.
        const std::size_t i = static_cast<std::size_t>((k * 7919) % N) * N + (k * 104729) % N;
        f.Y[i] = marks[k % 5];
    }
    m_engine->SetUseCommonValue(1);
    ASSERT_GE(Run(f), 0);
    for (double v : {m_engine->GetOverall3(), m_engine->GetMaxLDiff(), m_engine->GetMaxC(),
                     m_engine->GetLEdge1(), m_engine->GetCEdge1(), m_engine->GetUnevenLArea()})
        EXPECT_NEAR(v, 0.0, 1e-6);
}

TEST_F(MuraEngineTest, BrightBlobIsFoundAtItsCentre) {
    Field f;
    const int cx = 400, cy = 520;
    const double sigma = 20;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // A soft bump that peaks at L = 82 and fades with a sigma of 20 pixels.
            f.Set(x, y, 80 + 2 * std::exp(-r2 / (2 * sigma * sigma)), 0, 0);
        }
    m_engine->SetTrimLeft(100);
    m_engine->SetTrimTop(100);
    m_engine->SetTrimRight(879);
    m_engine->SetTrimBottom(879);
    ASSERT_GE(Run(f), 0);
    EXPECT_GT(m_engine->GetBright1(), 0.0);
    EXPECT_EQ(m_engine->GetDark1(), 0.0);
    EXPECT_GT(m_engine->GetBright2(), 1.0);
    // The steepest slope of the bump is about 0.06 L per pixel, too gentle to count as an edge.
    EXPECT_EQ(m_engine->GetLEdge1(), 0.0);
    EXPECT_GT(m_engine->GetOverall1(), 0.0);
    // trim-relative, as in the pictures
    const zy::MuraPoint a = m_engine->GetUnevenLPointA();
    // The centre at (400, 520) becomes (300, 420) once the trim origin of 100 is taken off.
    EXPECT_LE(std::abs(a.x - (cx - 100)), 3);
    EXPECT_LE(std::abs(a.y - (cy - 100)), 3);
    EXPECT_EQ(m_engine->GetUnevenLPointB().x, -1);
}

TEST_F(MuraEngineTest, MedianPreFilterRemovesASinglePixelSpike) {
    Field f;
    f.Set(300, 300, 95, 0, 0);
    m_engine->SetOperationMedianFilter(1);
    ASSERT_GE(Run(f), 0);
    EXPECT_EQ(m_engine->GetBright1(), 0.0);
    EXPECT_EQ(m_engine->GetLEdge1(), 0.0);
    // The same engine runs the same field again with only the filter switched off, so the spike
    // that now appears shows that the filter had removed it. It also shows that a run keeps
    // nothing from the one before.
    m_engine->SetOperationMedianFilter(0);
    ASSERT_GE(Run(f), 0);
    EXPECT_GT(m_engine->GetBright1(), 0.0);
    EXPECT_EQ(m_engine->GetUnevenLPointA().x, 300);
    EXPECT_EQ(m_engine->GetUnevenLPointA().y, 300);
}

TEST_F(MuraEngineTest, SharpStepGivesLEdgesOnlyAlongIt) {
    Field f;
    for (int y = 0; y < N; ++y)
        for (int x = 500; x < N; ++x)
            f.Set(x, y, 85, 0, 0);
    ASSERT_GE(Run(f), 0);
    // central differences mark the two columns beside the step
    EXPECT_EQ(m_engine->GetLEdge1(), 2.0 * N);
    EXPECT_NEAR(m_engine->GetLEdgeArea(), 2.0 / N, 1e-12);
    EXPECT_EQ(m_engine->GetCEdge1(), 0.0);
}

TEST_F(MuraEngineTest, ChromaPatchGivesDisparityWithThePointInside) {
    Field f;
    // Only a differs from the surroundings, so lightness is the same inside and out and the chroma
    // figures alone should respond. The patch covers columns 600 to 659 and rows 300 to 359, hence
    // the half-open bounds on the point.
    for (int y = 300; y < 360; ++y)
        for (int x = 600; x < 660; ++x)
            f.Set(x, y, 80, 6, 0);
    ASSERT_GE(Run(f), 0);
    EXPECT_GT(m_engine->GetDisparity1(), 0.0);
    EXPECT_GT(m_engine->GetMaxC(), 2.0);
    EXPECT_GT(m_engine->GetOverall2(), 0.0);
    const zy::MuraPoint c = m_engine->GetUnevenCPoint();
    EXPECT_GE(c.x, 600);
    EXPECT_LT(c.x, 660);
    EXPECT_GE(c.y, 300);
    EXPECT_LT(c.y, 360);
}

TEST_F(MuraEngineTest, IndicesAreTheCoefficientsOverTheTerms) {
    Field f;
    // The patch differs in lightness, 82 against 80, and in chroma, sqrt(36 + 9) = 6.7, so both
    // groups of terms have something to measure.
    for (int y = 300; y < 360; ++y)
        for (int x = 600; x < 660; ++x)
            f.Set(x, y, 82, 6, 3);
    ASSERT_GE(Run(f), 0);
    // The first three terms describe lightness and the last three chroma. Overall3 weighs all six,
    // Overall1 the first three and Overall2 the last three, so the order here must match the
    // coefficients below.
    const double t[6] = {m_engine->GetLEdgeArea(), m_engine->GetUnevenLArea(), m_engine->GetMaxLDiff(),
                         m_engine->GetCEdgeArea(), m_engine->GetUnevenCArea(), m_engine->GetMaxC()};
    const double gmev =
        14.054 * t[0] + 1.3412 * t[1] + 0.131448 * t[2] + 8.08481 * t[3] + 2.51288 * t[4] + 0.0100038 * t[5];
    EXPECT_NEAR(m_engine->GetOverall3(), gmev, 1e-9);
    EXPECT_NEAR(m_engine->GetOverall1(), 19.9221 * t[0] + 1.90121 * t[1] + 0.186333 * t[2], 1e-9);
    EXPECT_NEAR(m_engine->GetOverall2(), 12.7571 * t[3] + 3.96508 * t[4] + 0.015785 * t[5], 1e-9);
    EXPECT_DOUBLE_EQ(m_engine->GetLEdge2(), t[0]);
    EXPECT_DOUBLE_EQ(m_engine->GetCEdge2(), t[3]);
    EXPECT_DOUBLE_EQ(m_engine->GetDisparity2(), t[5]);
}

TEST_F(MuraEngineTest, UnusableInputGivesANegativeResult) {
    Field good;
    Field marked;
    std::fill(marked.Y.begin(), marked.Y.end(), zy::ErrorValue);
    struct Case {
        const char* what;
        const Field* field;
        int left, top, right, bottom;
        double width, distance;
    };
    // Each row spoils a single thing. The trim is inclusive, so 979 is the last valid index and
    // 980 is already outside, and a left edge of 500 with a right edge of 499 leaves no column.
    const Case cases[] = {
        {"no valid pixel", &marked, 0, 0, 979, 979, 359.21, 1077.63},
        {"right outside", &good, 0, 0, 980, 979, 359.21, 1077.63},
        {"negative top", &good, 0, -1, 979, 979, 359.21, 1077.63},
        {"left past right", &good, 500, 0, 499, 979, 359.21, 1077.63},
        {"zero width", &good, 0, 0, 979, 979, 0.0, 1077.63},
        {"negative distance", &good, 0, 0, 979, 979, 359.21, -1.0},
    };
    for (const Case& c : cases) {
        // All settings are written for each row, because the engine would otherwise keep the bad
        // value of the row before and fail for the wrong reason.
        m_engine->SetTrimLeft(c.left);
        m_engine->SetTrimTop(c.top);
        m_engine->SetTrimRight(c.right);
        m_engine->SetTrimBottom(c.bottom);
        m_engine->SetOperationWidth(c.width);
        m_engine->SetOperationDistance(c.distance);
        EXPECT_LT(Run(*c.field), 0) << c.what;
    }
    // An engine that was never given images must refuse to run, here also without a callback.
    Engine fresh(Entry()());
    EXPECT_LT(fresh->Run(nullptr, nullptr), 0) << "no images";
}

// A fine pitch seen from far makes the one-degree background wider than the plane: the options'
// limits (0.01 mm, 50 m) once asked for a kernel of gigabytes and ran for minutes.
TEST_F(MuraEngineTest, ABackgroundWiderThanThePlaneFindsTheBlobAsAWideOneDoes) {
    Field f;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double r2 = (x - 300) * (x - 300) + (y - 600) * (y - 600);
            f.Set(x, y, 80 + 2 * std::exp(-r2 / (2 * 15.0 * 15.0)), 0, 0);
        }
    struct Case {
        const char* what;
        double width, distance;
    };
    // pixels per degree of 2 000, and of 100 million
    const Case cases[] = {{"three times the plane", 0.4287, 50000}, {"the options' limits", 0.01, 50000}};
    std::vector<double> bright;
    for (const Case& c : cases) {
        m_engine->SetOperationWidth(c.width);
        m_engine->SetOperationHeight(c.width);
        m_engine->SetOperationDistance(c.distance);
        ASSERT_GE(Run(f), 0) << c.what;
        const zy::MuraPoint a = m_engine->GetUnevenLPointA();
        EXPECT_LE(std::abs(a.x - 300), 3) << c.what;
        EXPECT_LE(std::abs(a.y - 600), 3) << c.what;
        bright.push_back(m_engine->GetBright2());
    }
    // Once the background window covers the whole plane, widening it further adds no new pixels,
    // so the two results may differ by no more than 5 %.
    EXPECT_NEAR(bright[0], bright[1], 0.05 * bright[0]);
}

TEST_F(MuraEngineTest, WorkFolderIsTakenAsUtf8) {
    Field f;
    // Characters beyond ASCII make the encoding matter: if the bytes were read in another code
    // page, the pictures would land in a folder of another name and the check below would fail.
    const std::filesystem::path work = m_work / u8"評価 ムラ";
    // u8string yields char8_t, while the setter takes char; the cast changes the type and leaves
    // the UTF-8 bytes as they are.
    m_engine->SetWorkFolder(reinterpret_cast<const char*>(work.u8string().c_str()));
    ASSERT_GE(Run(f), 0);
    EXPECT_TRUE(std::filesystem::exists(work / "output" / "UnevenC.bmp"));
}

} // namespace
