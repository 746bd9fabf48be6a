/*
 * Holds the fixed word lists that generated shop data is built from: eight top categories, the
 * goods kinds with their specs, colours, packs and descriptions, brands, people's names, places,
 * organisation and supplier kinds, and remark texts. Each Word pairs a display text with a short
 * lowercase letter code, for example 中性笔 with zxb, and the remark and repair lists leave that code
 * empty. All tables sit in an unnamed namespace, so they have internal linkage and code outside
 * this file reaches them only through the accessor functions at the end. Each accessor returns a
 * std::span over a static array, which stays valid for the whole run and needs no freeing.
 */
#include "ShopVocabulary.h"

namespace ShopVocabulary {
namespace {

// The eight entries follow the same order as the section headings below. The kinds under those
// headings carry the numbers 0 to 7 in turn as their first field in kItems, so keep this array and
// those numbers in step when adding or moving a category.
const Word kTop[] = {
    {"书写工具", "sxgj"}, {"纸品本册", "zpbc"}, {"办公用品", "bgyp"}, {"文件管理", "wjgl"},
    {"学生文具", "xswj"}, {"美术用品", "msyp"}, {"财务用品", "cwyp"}, {"桌面收纳", "zmsn"},
};

// A one-entry list with empty text. colours() returns it for Colours::None, and many kinds in
// kItems use it as their description list, so each of those lists still has an entry to pick.
const Word kNone[] = {{"", ""}};
// The pack list for kinds sold in one form only: a single Pack with empty texts, the integer 1 and
// a null unit.
const Pack kSingle[] = {{"", "", 1, nullptr}};

// --- writing ---------------------------------------------------------------
const Word kGelPenVariants[] = {{"按动中性笔", "adzxb"}, {"拔帽中性笔", "bmzxb"}};
// In spec lists whose text holds only digits, Latin letters and punctuation, the code is the same
// string as the text.
const Word kGelPenSpecs[] = {{"0.38mm", "0.38mm"}, {"0.5mm", "0.5mm"}, {"0.7mm", "0.7mm"}};
// Each Pack holds a text, its code, an integer and either a unit text or nullptr. This list starts
// with the unnamed single entry, then two boxed forms with 12 and 10 and the unit 盒.
const Pack kPenPacks[] = {{"", "", 1, nullptr}, {"12支装", "12zz", 12, "盒"}, {"盒装", "hz", 10, "盒"}};
const Word kBallPenSpecs[] = {{"0.7mm", "0.7mm"}, {"1.0mm", "1.0mm"}};
const Word kPencilSpecs[] = {{"HB", "HB"}, {"2B", "2B"}, {"2H", "2H"}, {"4B", "4B"}, {"6B", "6B"}};
const Pack kPencilPacks[] = {{"", "", 1, nullptr}, {"12支装", "12zz", 12, "盒"}, {"10支盒装", "10zhz", 10, "盒"}};
const Word kMechPencilSpecs[] = {{"0.5mm", "0.5mm"}, {"0.7mm", "0.7mm"}, {"2.0mm", "2.0mm"}};
const Word kLeadSpecs[] = {{"0.5mm-HB", "0.5mm-HB"}, {"0.5mm-2B", "0.5mm-2B"}, {"0.7mm-2B", "0.7mm-2B"}};
const Word kFountainSpecs[] = {{"EF尖", "EFj"}, {"F尖", "Fj"}, {"M尖", "Mj"}};
const Word kInkSpecs[] = {{"50ml", "50ml"}, {"100ml", "100ml"}};
const Word kMarkerSpecs[] = {{"单头", "dt"}, {"双头", "st"}};
const Pack kMarkerPacks[] = {{"", "", 1, nullptr}, {"10支装", "10zz", 10, "盒"}};
const Word kBrushSpecs[] = {{"大楷", "dk"}, {"中楷", "zk"}, {"小楷", "xk"}};
const Word kRefillSpecs[] = {{"0.38mm", "0.38mm"}, {"0.5mm", "0.5mm"}};
const Pack kRefillPacks[] = {{"", "", 1, nullptr}, {"20支装", "20zz", 20, "盒"}};
// Description lists start with an empty entry, so a kind using this list may also get no
// description. Several pen kinds share this one list.
const Word kPenDescriptions[] = {{"", ""}, {"书写顺滑", "sxsh"}, {"速干墨水", "sgms"}, {"考试专用", "kszy"}};

// --- paper -----------------------------------------------------------------
const Word kNotebookVariants[] = {{"软抄本", "rcb"}, {"线圈本", "xqb"}, {"皮面笔记本", "pmbjb"}};
// Each notebook spec joins a paper size and a page count with a hyphen, in both the text and the
// code, e.g. A5-60页 with A5-60y.
const Word kNotebookSpecs[] = {
    {"A5-60页", "A5-60y"}, {"A5-100页", "A5-100y"}, {"B5-80页", "B5-80y"}, {"A4-100页", "A4-100y"}};
const Pack kBookPacks[] = {{"", "", 1, nullptr}, {"5本装", "5bz", 5, "包"}};
const Word kStickySpecs[] = {{"76x76mm", "76x76mm"}, {"76x51mm", "76x51mm"}, {"38x51mm", "38x51mm"}};
const Word kCopyPaperSpecs[] = {{"A4-70g", "A4-70g"}, {"A4-80g", "A4-80g"}, {"A3-80g", "A3-80g"}, {"B5-70g", "B5-70g"}};
// Unlike most pack lists, this one has no unnamed entry. Its single form is named 500张, and its
// second entry gives 5 with the unit 箱. The staple, paper clip and sketch paper lists follow the
// same pattern.
const Pack kCopyPaperPacks[] = {{"500张", "500z", 1, nullptr}, {"5包整箱", "5bzx", 5, "箱"}};
const Word kEnvelopeSpecs[] = {{"5号", "5h"}, {"6号", "6h"}, {"7号", "7h"}, {"9号", "9h"}};
const Pack kEnvelopePacks[] = {{"", "", 1, nullptr}, {"100个装", "100gz", 100, "盒"}};
const Word kExerciseSpecs[] = {{"田字格", "tzg"}, {"拼音", "py"}, {"数学", "sx"}, {"英语", "yy"}, {"作文", "zw"}};
const Pack kExercisePacks[] = {{"", "", 1, nullptr}, {"10本装", "10bz", 10, "包"}};
const Word kCardSpecs[] = {{"A4-180g", "A4-180g"}, {"A4-230g", "A4-230g"}};
// The second entry gives the integer 4 with the unit 包.
const Pack kCardPacks[] = {{"", "", 1, nullptr}, {"100张", "100z", 4, "包"}};
const Word kDraftSpecs[] = {{"16开", "16k"}, {"8开", "8k"}};

// --- office ----------------------------------------------------------------
const Word kStaplerSpecs[] = {{"12号", "12h"}, {"24-6", "24-6"}, {"重型", "zx"}};
const Word kStapleSpecs[] = {{"12号", "12h"}, {"24-6", "24-6"}, {"23-10", "23-10"}};
// The single form here is named, and the larger form gives 10 with the unit 条. kPaperClipPacks
// below has the same shape.
const Pack kStaplePacks[] = {{"1000枚", "1000m", 1, nullptr}, {"10盒装", "10hz", 10, "条"}};
const Word kClipSpecs[] = {{"15mm", "15mm"}, {"19mm", "19mm"}, {"25mm", "25mm"},
                           {"32mm", "32mm"}, {"41mm", "41mm"}, {"51mm", "51mm"}};
const Pack kBoxPacks[] = {{"", "", 1, nullptr}, {"盒装", "hz", 10, "盒"}};
const Word kPaperClipSpecs[] = {{"28mm", "28mm"}, {"29mm", "29mm"}, {"33mm", "33mm"}};
const Pack kPaperClipPacks[] = {{"100枚", "100m", 1, nullptr}, {"10盒装", "10hz", 10, "条"}};
const Word kScissorsSpecs[] = {{"170mm", "170mm"}, {"210mm", "210mm"}, {"儿童安全", "etaq"}};
const Word kKnifeSpecs[] = {{"大号", "dh"}, {"小号", "xh"}};
const Word kGlueSpecs[] = {{"50ml", "50ml"}, {"125ml", "125ml"}};
const Word kGlueStickSpecs[] = {{"9g", "9g"}, {"21g", "21g"}, {"36g", "36g"}};
const Word kTapeSpecs[] = {{"12mm", "12mm"}, {"18mm", "18mm"}, {"48mm", "48mm"}};
const Pack kTapePacks[] = {{"", "", 1, nullptr}, {"6卷装", "6jz", 6, "筒"}};
const Word kCalculatorSpecs[] = {{"12位", "12w"}, {"桌面型", "zmx"}, {"语音型", "yyx"}};
const Word kPunchSpecs[] = {{"单孔", "dk"}, {"双孔", "sk"}};
const Word kStampPadSpecs[] = {{"方形", "fx"}, {"圆形", "yx"}};
const Word kCorrectionSpecs[] = {{"5mm", "5mm"}, {"12m", "12m"}};
const Word kOfficeDescriptions[] = {{"", ""}, {"经久耐用", "jjny"}, {"办公必备", "bgbb"}};

// --- filing ----------------------------------------------------------------
const Word kFolderSpecs[] = {{"A4单夹", "A4dj"}, {"A4双夹", "A4sj"}, {"A4强力夹", "A4qlj"}};
const Word kArchiveSpecs[] = {{"35mm", "35mm"}, {"55mm", "55mm"}, {"75mm", "75mm"}};
const Word kFileBagSpecs[] = {{"A4按扣", "A4ak"}, {"A4拉链", "A4ll"}, {"B5按扣", "B5ak"}};
const Pack kFileBagPacks[] = {{"", "", 1, nullptr}, {"10个装", "10gz", 10, "包"}};
const Word kDisplayBookSpecs[] = {{"20页", "20y"}, {"40页", "40y"}, {"60页", "60y"}, {"80页", "80y"}};
const Word kTraySpecs[] = {{"三层", "sc"}, {"四层", "sc"}};
const Word kClipboardSpecs[] = {{"A4", "A4"}, {"A5", "A5"}};

// --- school ----------------------------------------------------------------
const Word kEraserSpecs[] = {{"2B", "2B"}, {"4B", "4B"}, {"大号", "dh"}};
const Pack kEraserPacks[] = {{"", "", 1, nullptr}, {"30块装", "30kz", 30, "盒"}};
const Word kSharpenerSpecs[] = {{"手摇式", "sys"}, {"电动", "dd"}, {"双孔", "sk"}};
const Word kRulerSpecs[] = {{"15cm", "15cm"}, {"20cm", "20cm"}, {"30cm", "30cm"}};
const Word kSetSquareSpecs[] = {{"四件套", "sjt"}, {"考试套装", "kstz"}};
const Word kPencilCaseSpecs[] = {{"帆布", "fb"}, {"硅胶", "gj"}, {"大容量", "drl"}};
const Word kCoverSpecs[] = {{"A4", "A4"}, {"16开", "16k"}};
const Pack kCoverPacks[] = {{"", "", 1, nullptr}, {"10张装", "10zz", 10, "包"}};
const Word kBoxSpecs[] = {{"铁质", "tz"}, {"塑料", "sl"}, {"双层", "sc"}};
const Word kSchoolDescriptions[] = {{"", ""}, {"学生专用", "xszy"}, {"卡通图案", "ktta"}};

// --- art -------------------------------------------------------------------
const Word kSetSpecs[] = {{"12色", "12s"}, {"24色", "24s"}, {"36色", "36s"}};
const Word kPencilSetSpecs[] = {{"12色", "12s"}, {"24色", "24s"}, {"36色", "36s"}, {"48色", "48s"}};
const Word kSketchSpecs[] = {{"8开", "8k"}, {"4开", "4k"}};
// Both entries have a null unit. The first gives 1 and the second gives 2.
const Pack kSketchPacks[] = {{"20张", "20z", 1, nullptr}, {"50张", "50z", 2, nullptr}};
const Word kMarkerSetSpecs[] = {{"30色", "30s"}, {"60色", "60s"}, {"80色", "80s"}};
const Word kPaletteSpecs[] = {{"18格", "18g"}, {"24格", "24g"}};

// --- accounting ------------------------------------------------------------
const Word kReceiptSpecs[] = {{"二联", "el"}, {"三联", "sl"}};
const Pack kReceiptPacks[] = {{"", "", 1, nullptr}, {"10本装", "10bz", 10, "包"}};
const Word kVoucherSpecs[] = {{"记账凭证", "jzpz"}, {"收款凭证", "skpz"}, {"付款凭证", "fkpz"}};
const Word kCarbonSpecs[] = {{"48开", "48k"}, {"32开", "32k"}};
const Word kLedgerSpecs[] = {{"总账", "zz"}, {"明细账", "mxz"}, {"现金日记账", "xjrjz"}};

// --- desk ------------------------------------------------------------------
const Word kHolderSpecs[] = {{"圆形", "yx"}, {"方形", "fx"}, {"多格", "dg"}};
const Word kCalendarSpecs[] = {{"大号", "dh"}, {"小号", "xh"}};
const Word kDrawerSpecs[] = {{"三层", "sc"}, {"五层", "wc"}};

// Each entry gives, in order: its kTop position, the kind's Word, a variant list (empty {} for all
// but 中性笔 and 笔记本), a unit text, two decimals with the first below the second in every row, a spec
// list, a colour set, a pack list, an integer that is 0 except 730 or 1095 for 墨水, 胶水, 固体胶, 修正带,
// 水粉颜料 and 印泥, and a description list. Kinds may share lists. For example, kMarkerSpecs serves
// three marker kinds, kSetSpecs serves three art kinds, and kStampPadSpecs serves both 印台 and 印泥.
const ItemKind kItems[] = {
    {0, {"中性笔", "zxb"}, kGelPenVariants, "支", 0.8, 4.0, kGelPenSpecs, Colours::Pen, kPenPacks, 0, kPenDescriptions},
    {0, {"圆珠笔", "yzb"}, {}, "支", 0.5, 2.5, kBallPenSpecs, Colours::Pen, kPenPacks, 0, kPenDescriptions},
    {0, {"铅笔", "qb"}, {}, "支", 0.3, 1.5, kPencilSpecs, Colours::None, kPencilPacks, 0, kPenDescriptions},
    {0, {"自动铅笔", "zdqb"}, {}, "支", 2.0, 12.0, kMechPencilSpecs, Colours::None, kSingle, 0, kPenDescriptions},
    {0, {"铅芯", "qx"}, {}, "盒", 0.8, 3.0, kLeadSpecs, Colours::None, kSingle, 0, kNone},
    {0, {"钢笔", "gb"}, {}, "支", 8.0, 60.0, kFountainSpecs, Colours::Office, kSingle, 0, kPenDescriptions},
    {0, {"墨水", "ms"}, {}, "瓶", 2.5, 9.0, kInkSpecs, Colours::Ink, kSingle, 1095, kNone},
    {0, {"记号笔", "jhb"}, {}, "支", 0.8, 3.5, kMarkerSpecs, Colours::Pen, kMarkerPacks, 0, kNone},
    {0, {"白板笔", "bbb"}, {}, "支", 0.8, 3.0, kMarkerSpecs, Colours::Pen, kMarkerPacks, 0, kNone},
    {0, {"荧光笔", "ygb"}, {}, "支", 0.8, 3.0, kMarkerSpecs, Colours::Bright, kMarkerPacks, 0, kNone},
    {0, {"毛笔", "mb"}, {}, "支", 2.0, 30.0, kBrushSpecs, Colours::None, kSingle, 0, kNone},
    {0, {"笔芯", "bx"}, {}, "支", 0.2, 1.0, kRefillSpecs, Colours::Pen, kRefillPacks, 0, kNone},

    {1, {"笔记本", "bjb"}, kNotebookVariants, "本", 1.5, 15.0, kNotebookSpecs, Colours::Paper, kBookPacks, 0, kNone},
    {1, {"便利贴", "blt"}, {}, "本", 0.8, 4.0, kStickySpecs, Colours::Bright, kSingle, 0, kNone},
    {1, {"复印纸", "fyz"}, {}, "包", 12.0, 28.0, kCopyPaperSpecs, Colours::None, kCopyPaperPacks, 0, kNone},
    {1, {"信封", "xf"}, {}, "个", 0.1, 0.6, kEnvelopeSpecs, Colours::None, kEnvelopePacks, 0, kNone},
    {1, {"作业本", "zyb"}, {}, "本", 0.3, 1.2, kExerciseSpecs, Colours::None, kExercisePacks, 0, kSchoolDescriptions},
    {1, {"彩色卡纸", "cskz"}, {}, "包", 5.0, 18.0, kCardSpecs, Colours::Bright, kCardPacks, 0, kNone},
    {1, {"稿纸", "gz"}, {}, "本", 0.8, 3.0, kDraftSpecs, Colours::None, kBookPacks, 0, kNone},

    {2, {"订书机", "dsj"}, {}, "个", 4.0, 35.0, kStaplerSpecs, Colours::Office, kSingle, 0, kOfficeDescriptions},
    {2, {"订书钉", "dsd"}, {}, "盒", 0.5, 2.5, kStapleSpecs, Colours::None, kStaplePacks, 0, kNone},
    {2, {"长尾夹", "zwj"}, {}, "盒", 1.5, 8.0, kClipSpecs, Colours::Office, kBoxPacks, 0, kNone},
    {2, {"回形针", "hxz"}, {}, "盒", 0.6, 2.5, kPaperClipSpecs, Colours::None, kPaperClipPacks, 0, kNone},
    {2, {"剪刀", "jd"}, {}, "把", 2.0, 12.0, kScissorsSpecs, Colours::Office, kSingle, 0, kOfficeDescriptions},
    {2, {"美工刀", "mgd"}, {}, "把", 1.0, 8.0, kKnifeSpecs, Colours::Office, kSingle, 0, kNone},
    {2, {"胶水", "js"}, {}, "瓶", 0.8, 4.0, kGlueSpecs, Colours::None, kSingle, 730, kNone},
    {2, {"固体胶", "gtj"}, {}, "支", 0.6, 3.5, kGlueStickSpecs, Colours::None, kBoxPacks, 730, kNone},
    {2, {"透明胶带", "tmjd"}, {}, "卷", 0.5, 3.0, kTapeSpecs, Colours::None, kTapePacks, 0, kNone},
    {2, {"计算器", "jsq"}, {}, "台", 12.0, 80.0, kCalculatorSpecs, Colours::Office, kSingle, 0, kOfficeDescriptions},
    {2, {"打孔机", "dkj"}, {}, "个", 8.0, 40.0, kPunchSpecs, Colours::Office, kSingle, 0, kOfficeDescriptions},
    {2, {"印台", "yt"}, {}, "个", 3.0, 12.0, kStampPadSpecs, Colours::Pen, kSingle, 0, kNone},
    {2, {"修正带", "xzd"}, {}, "个", 1.0, 5.0, kCorrectionSpecs, Colours::None, kBoxPacks, 1095, kNone},

    {3, {"文件夹", "wjj"}, {}, "个", 1.5, 8.0, kFolderSpecs, Colours::Office, kSingle, 0, kOfficeDescriptions},
    {3, {"档案盒", "dah"}, {}, "个", 1.5, 6.0, kArchiveSpecs, Colours::Office, kSingle, 0, kNone},
    {3, {"文件袋", "wjd"}, {}, "个", 0.4, 3.0, kFileBagSpecs, Colours::Office, kFileBagPacks, 0, kNone},
    {3, {"资料册", "zlc"}, {}, "本", 3.0, 15.0, kDisplayBookSpecs, Colours::Office, kSingle, 0, kNone},
    {3, {"文件筐", "wjk"}, {}, "个", 8.0, 30.0, kTraySpecs, Colours::Office, kSingle, 0, kNone},
    {3, {"板夹", "bj"}, {}, "个", 2.0, 9.0, kClipboardSpecs, Colours::Office, kSingle, 0, kNone},

    {4, {"橡皮擦", "xpc"}, {}, "块", 0.3, 2.0, kEraserSpecs, Colours::None, kEraserPacks, 0, kSchoolDescriptions},
    {4, {"卷笔刀", "jbd"}, {}, "个", 1.5, 25.0, kSharpenerSpecs, Colours::Bright, kSingle, 0, kSchoolDescriptions},
    {4, {"直尺", "zc"}, {}, "把", 0.4, 3.0, kRulerSpecs, Colours::None, kSingle, 0, kNone},
    {4, {"三角尺", "sjc"}, {}, "套", 1.5, 6.0, kSetSquareSpecs, Colours::None, kSingle, 0, kSchoolDescriptions},
    {4, {"笔袋", "bd"}, {}, "个", 4.0, 25.0, kPencilCaseSpecs, Colours::Bright, kSingle, 0, kSchoolDescriptions},
    {4, {"书皮", "sp"}, {}, "张", 0.2, 1.0, kCoverSpecs, Colours::Bright, kCoverPacks, 0, kNone},
    {4, {"文具盒", "wjh"}, {}, "个", 3.0, 20.0, kBoxSpecs, Colours::Bright, kSingle, 0, kSchoolDescriptions},

    {5, {"水彩笔", "scb"}, {}, "盒", 4.0, 25.0, kSetSpecs, Colours::None, kSingle, 0, kSchoolDescriptions},
    {5, {"油画棒", "yhb"}, {}, "盒", 3.0, 18.0, kSetSpecs, Colours::None, kSingle, 0, kSchoolDescriptions},
    {5, {"彩色铅笔", "csqb"}, {}, "盒", 4.0, 40.0, kPencilSetSpecs, Colours::None, kSingle, 0, kNone},
    {5, {"水粉颜料", "sfyl"}, {}, "盒", 8.0, 35.0, kSetSpecs, Colours::None, kSingle, 1095, kNone},
    {5, {"素描纸", "smz"}, {}, "包", 4.0, 15.0, kSketchSpecs, Colours::None, kSketchPacks, 0, kNone},
    {5, {"马克笔", "mkb"}, {}, "套", 15.0, 90.0, kMarkerSetSpecs, Colours::None, kSingle, 0, kNone},
    {5, {"调色盘", "tsp"}, {}, "个", 1.0, 6.0, kPaletteSpecs, Colours::None, kSingle, 0, kNone},

    {6, {"收据", "sj"}, {}, "本", 1.0, 4.0, kReceiptSpecs, Colours::None, kReceiptPacks, 0, kNone},
    {6, {"会计凭证", "hjpz"}, {}, "本", 2.0, 8.0, kVoucherSpecs, Colours::None, kSingle, 0, kNone},
    {6, {"复写纸", "fxz"}, {}, "盒", 5.0, 15.0, kCarbonSpecs, Colours::Pen, kSingle, 0, kNone},
    {6, {"账本", "zb"}, {}, "本", 4.0, 20.0, kLedgerSpecs, Colours::None, kSingle, 0, kNone},
    {6, {"印泥", "yn"}, {}, "盒", 3.0, 25.0, kStampPadSpecs, Colours::None, kSingle, 1095, kNone},

    {7, {"笔筒", "bt"}, {}, "个", 2.0, 20.0, kHolderSpecs, Colours::Office, kSingle, 0, kNone},
    {7, {"台历", "tl"}, {}, "本", 3.0, 15.0, kCalendarSpecs, Colours::None, kSingle, 0, kNone},
    {7, {"收纳盒", "snh"}, {}, "个", 5.0, 40.0, kDrawerSpecs, Colours::Office, kSingle, 0, kNone},
    {7, {"名片盒", "mph"}, {}, "个", 3.0, 18.0, kHolderSpecs, Colours::Office, kSingle, 0, kNone},
};

// Twenty-four brands in one flat list, with no tie in this table to any kind or category.
const Word kBrands[] = {
    {"晨光", "cg"}, {"得力", "dl"},    {"真彩", "zc"},    {"齐心", "qx"}, {"广博", "gb"},    {"白雪", "bx"},
    {"中华", "zh"}, {"马利", "ml"},    {"英雄", "yx"},    {"三菱", "sl"}, {"斑马", "bm"},    {"百乐", "bl"},
    {"国誉", "gy"}, {"施德楼", "sdl"}, {"辉柏嘉", "hbj"}, {"晨鸣", "cm"}, {"金得利", "jdl"}, {"宝克", "bk"},
    {"爱好", "ah"}, {"凯萨", "ks"},    {"远生", "ys"},    {"优品", "yp"}, {"文正", "wz"},    {"天章", "tz"},
};

// Colour lists, reached through colours(). A kind's Colours value in kItems picks which of these
// lists it uses.
const Word kPenColours[] = {{"黑色", "hs"}, {"红色", "hs"}, {"蓝色", "ls"}};
const Word kInkColours[] = {{"黑色", "hs"}, {"蓝黑色", "lhs"}, {"纯蓝色", "cls"}};
const Word kBrightColours[] = {{"黄色", "hs"}, {"绿色", "ls"}, {"粉色", "fs"},
                               {"橙色", "cs"}, {"蓝色", "ls"}, {"紫色", "zs"}};
const Word kOfficeColours[] = {{"黑色", "hs"}, {"蓝色", "ls"}, {"白色", "bs"}, {"透明", "tm"}};
// Only this set and kNone begin with an empty entry. Paper goods may therefore carry no colour,
// while the pen, ink, bright and office sets always name one.
const Word kPaperColours[] = {{"", ""}, {"牛皮纸色", "npzs"}, {"浅蓝色", "qls"}, {"米黄色", "mhs"}};

// Forty surnames, each with a one-letter code. kGiven below holds forty given-name characters
// coded the same way.
const Word kSurnames[] = {
    {"王", "w"}, {"李", "l"}, {"张", "z"}, {"刘", "l"}, {"陈", "c"}, {"杨", "y"}, {"黄", "h"}, {"赵", "z"},
    {"吴", "w"}, {"周", "z"}, {"徐", "x"}, {"孙", "s"}, {"马", "m"}, {"朱", "z"}, {"胡", "h"}, {"郭", "g"},
    {"何", "h"}, {"高", "g"}, {"林", "l"}, {"罗", "l"}, {"郑", "z"}, {"梁", "l"}, {"谢", "x"}, {"宋", "s"},
    {"唐", "t"}, {"许", "x"}, {"韩", "h"}, {"冯", "f"}, {"邓", "d"}, {"曹", "c"}, {"彭", "p"}, {"曾", "c"},
    {"田", "t"}, {"董", "d"}, {"潘", "p"}, {"袁", "y"}, {"蔡", "c"}, {"蒋", "j"}, {"余", "y"}, {"于", "y"},
};

// Each entry is a single character, so a name made from one surname and one or two of these stays
// two or three characters long.
const Word kGiven[] = {
    {"伟", "w"}, {"芳", "f"}, {"娜", "n"}, {"敏", "m"}, {"静", "j"}, {"丽", "l"}, {"强", "q"}, {"磊", "l"},
    {"军", "j"}, {"洋", "y"}, {"勇", "y"}, {"艳", "y"}, {"杰", "j"}, {"娟", "j"}, {"涛", "t"}, {"明", "m"},
    {"超", "c"}, {"霞", "x"}, {"平", "p"}, {"刚", "g"}, {"桂", "g"}, {"英", "y"}, {"华", "h"}, {"文", "w"},
    {"玉", "y"}, {"辉", "h"}, {"建", "j"}, {"国", "g"}, {"春", "c"}, {"红", "h"}, {"志", "z"}, {"海", "h"},
    {"兰", "l"}, {"燕", "y"}, {"鹏", "p"}, {"飞", "f"}, {"琳", "l"}, {"晓", "x"}, {"雪", "x"}, {"婷", "t"},
};

// Twenty-four place words. Taken with the fourteen entries of kOrganisations, they form 24 × 14 =
// 336 distinct text pairs.
const Word kPlaces[] = {
    {"城东", "cd"}, {"城西", "cx"}, {"城南", "cn"}, {"城北", "cb"}, {"江南", "jn"}, {"河西", "hx"},
    {"新华", "xh"}, {"光明", "gm"}, {"育才", "yc"}, {"实验", "sy"}, {"阳光", "yg"}, {"红星", "hx"},
    {"东方", "df"}, {"青山", "qs"}, {"白云", "by"}, {"金桥", "jq"}, {"和平", "hp"}, {"人民", "rm"},
    {"建设", "js"}, {"友谊", "yy"}, {"中山", "zs"}, {"滨江", "bj"}, {"长江", "zj"}, {"文昌", "wc"},
};

// Schools, companies, firms and offices, each with its own letter code.
const Word kOrganisations[] = {
    {"小学", "xx"},
    {"中学", "zx"},
    {"幼儿园", "yey"},
    {"职业技术学院", "zyjsxy"},
    {"培训学校", "pxxx"},
    {"贸易有限公司", "myyxgs"},
    {"科技有限公司", "kjyxgs"},
    {"会计师事务所", "hjssws"},
    {"律师事务所", "lssws"},
    {"印务有限公司", "ywyxgs"},
    {"装饰设计公司", "zssjgs"},
    {"物业管理处", "wyglc"},
    {"社区服务中心", "sqfwzx"},
    {"街道办事处", "jdbsc"},
};

// Five supplier kinds, listed apart from kOrganisations.
const Word kSupplierKinds[] = {
    {"文具批发部", "wjpfb"},       {"纸业有限公司", "zyyxgs"}, {"办公用品商行", "bgypsh"},
    {"文化用品经营部", "whypjyb"}, {"文教用品厂", "wjypc"},
};

// Remark texts carry an empty code, unlike the goods and name lists. The first entry is wholly
// empty, giving a no-remark choice.
const Word kRemarks[] = {
    {"", ""}, {"送货上门", ""}, {"开发票", ""}, {"老客户", ""}, {"学校采购", ""}, {"月底对账", ""},
};

// Six repair items with empty codes. Unlike the remark lists, this list has no empty entry, so a
// pick always names an item.
const Word kRepairItems[] = {
    {"计算器维修", ""}, {"订书机维修", ""}, {"钢笔换尖", ""}, {"打孔机维修", ""}, {"印章刻制", ""}, {"文件装订", ""},
};

// Like kRemarks, this list opens with an empty entry.
const Word kRepairRemarks[] = {{"", ""}, {"已试用", ""}, {"三天后取", ""}, {"保修期内", ""}};

}

// Each accessor wraps a whole array in a span whose size comes from the initialiser, e.g. 8 for
// topCategories() and 24 for brands(). The array converts to the span implicitly.
std::span<const Word> topCategories()
{
    return kTop;
}
// The kinds come back in declaration order, grouped by category 0 to 7.
std::span<const ItemKind> itemKinds()
{
    return kItems;
}
std::span<const Word> brands()
{
    return kBrands;
}

// Maps a colour set to its list. Every named case returns a list with at least one entry.
std::span<const Word> colours(Colours set)
{
    switch (set) {
    case Colours::Pen:
        return kPenColours;
    case Colours::Ink:
        return kInkColours;
    case Colours::Bright:
        return kBrightColours;
    case Colours::Office:
        return kOfficeColours;
    case Colours::Paper:
        return kPaperColours;
    // Colours::None has no list of its own and falls through to the shared one-entry list below.
    case Colours::None:
        break;
    }
    // This line is also reached for any value outside the listed cases, so callers never get an
    // empty span.
    return kNone;
}

std::span<const Word> surnames()
{
    return kSurnames;
}
std::span<const Word> givenNames()
{
    return kGiven;
}
std::span<const Word> places()
{
    return kPlaces;
}
// Returns the fourteen organisation kinds. The supplier kinds are a separate list.
std::span<const Word> organisationKinds()
{
    return kOrganisations;
}
std::span<const Word> supplierKinds()
{
    return kSupplierKinds;
}
// Returns the six remarks, the first with empty text.
std::span<const Word> remarks()
{
    return kRemarks;
}
std::span<const Word> repairItems()
{
    return kRepairItems;
}
// Returns the four repair remarks, the first with empty text.
std::span<const Word> repairRemarks()
{
    return kRepairRemarks;
}

}
