// Text costs: laying out and drawing a wrapped paragraph, from empty caches and from warm ones.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/text/text.h"

namespace tw {
namespace {

// Measures text layout and rendering for four languages under one shared style, plus a short score
// label and the start-up itself. Each paragraph benchmark picks its entry by the index in
// state.range(0) and builds the style with StyleFor. Cold variants clear the caches before every
// pass, while cached ones make one untimed call first, so the loop repeats work already done.
// Text() starts the text system on first use, and Label runs after the loop to tag the result.
struct Paragraph {
    const char* language;
    const char* text;
};

// About 400 characters each; 0 is the English one the target is stated for.
const Paragraph kParagraphs[] = {
    {"en",
     "Tap and hold to jump higher, then let go to leap across the gap. Every platform you land on "
     "earns a coin, and every caged animal you reach is rescued and sent to your sanctuary, where "
     "it earns more coins while you are away. Watch out for the crumbling ledges in the savannah, "
     "the slippery ice in the arctic and the snapping vines in the jungle. Jump as far as you can "
     "and beat your best distance!"},
    {"ja",
     "長押しで高くジャンプして、指を離すと向こう岸へ飛び移ります。着地するたびにコインがもらえ、"
     "檻の中の動物にたどり着くと保護区へ送られて、留守の間もコインを稼いでくれます。サバンナの崩れる足場、"
     "北極の滑る氷、ジャングルのつるに気をつけて、できるだけ遠くまで跳んで自己ベストを更新しよう！"
     "毎日ログインするとボーナスがもらえます。友達と記録を競って、すべての動物を助け出そう。"},
    {"ar",
     "المس مع الاستمرار لتقفز أعلى، ثم ارفع إصبعك لتعبر الفجوة. كل منصة تهبط عليها تمنحك عملة، وكل حيوان "
     "محبوس تصل إليه يُنقذ ويُرسل إلى محميتك حيث يجمع لك المزيد من العملات أثناء غيابك. احذر الحواف المتهالكة "
     "في السافانا والجليد الزلق في القطب الشمالي والكروم في الغابة. اقفز أبعد ما تستطيع وحطم رقمك القياسي!"},
    {"th",
     "แตะค้างไว้เพื่อกระโดดให้สูงขึ้น แล้วปล่อยนิ้วเพื่อข้ามช่องว่าง ทุกแท่นที่คุณลงได้จะได้รับเหรียญ "
     "และสัตว์ทุกตัวที่ติดอยู่ในกรงที่คุณไปถึงจะได้รับการช่วยเหลือและส่งไปยังเขตรักษาพันธุ์ของคุณ "
     "ซึ่งจะหาเหรียญให้คุณเพิ่มขึ้นในขณะที่คุณไม่อยู่ ระวังขอบหินที่พังทลายในทุ่งหญ้าสะวันนา "
     "น้ำแข็งลื่นในขั้วโลกเหนือ และเถาวัลย์ในป่า กระโดดให้ไกลที่สุดแล้วทำลายสถิติของคุณ!"},
};

// The local static runs Init once, at the first call. In the benchmarks here that call falls
// either in a paused section or before the loop, so start-up stays out of their timings.
TextSystem& Text() {
    static bool started = [] { return TextSystem::Get().Init(); }();
    (void)started;
    return TextSystem::Get();
}

// Only the language varies between paragraphs; size, wrap width, outline and shadow are equal, so
// results differ by text and script alone.
TextStyle StyleFor(const Paragraph& p) {
    TextStyle s;
    s.language = p.language;
    s.size = 32;
    s.maxWidth = 500;
    s.align = TextAlign::Center;
    s.outlineWidth = 2;
    s.shadowOffset = {2, 3};
    return s;
}

// Measures once more outside the timed loop, because the line count depends on how the paragraph
// wraps at the style's width.
void Label(benchmark::State& state, const Paragraph& p, const TextStyle& style) {
    const TextLayout l = Text().Measure(p.text, style);
    state.SetLabel(std::string(p.language) + ", " + std::to_string(l.lines.size()) + " lines");
}

// Caches emptied before every pass; the fonts stay open (opening them is part of Init).
void BM_TextLayoutCold(benchmark::State& state) {
    // The index comes from DenseRange(0, 3), whose ends are both included, matching the four
    // entries of kParagraphs. A fifth paragraph would be run only after widening the range in each
    // registration.
    const Paragraph& p = kParagraphs[state.range(0)];
    const TextStyle style = StyleFor(p);
    for (auto _ : state) {
        state.PauseTiming();
        // Needed on every pass, as the previous one has filled the caches again; the pause leaves
        // the clearing itself out of the result.
        Text().ClearCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Text().Measure(p.text, style));
    }
    Label(state, p, style);
}
BENCHMARK(BM_TextLayoutCold)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutCached(benchmark::State& state) {
    const Paragraph& p = kParagraphs[state.range(0)];
    const TextStyle style = StyleFor(p);
    // Fills the caches, so that even the first timed pass finds them warm.
    Text().Measure(p.text, style);
    for (auto _ : state) benchmark::DoNotOptimize(Text().Measure(p.text, style));
    Label(state, p, style);
}
BENCHMARK(BM_TextLayoutCached)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_TextRenderCold(benchmark::State& state) {
    const Paragraph& p = kParagraphs[state.range(0)];
    const TextStyle style = StyleFor(p);
    for (auto _ : state) {
        state.PauseTiming();
        Text().ClearCaches();
        state.ResumeTiming();
        // Starting from empty caches, the time covers laying out the paragraph as well as drawing
        // it.
        benchmark::DoNotOptimize(Text().Render(p.text, style));
    }
    Label(state, p, style);
}
BENCHMARK(BM_TextRenderCold)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A label whose colour changes every frame: the runs come from the cache, only colouring is new.
void BM_TextRenderRecoloured(benchmark::State& state) {
    const Paragraph& p = kParagraphs[state.range(0)];
    TextStyle style = StyleFor(p);
    // Primes the caches with the starting colour, leaving the loop to change nothing but green.
    Text().Render(p.text, style);
    int frame = 0;
    for (auto _ : state) {
        // Green climbs in steps of 1/4096 from 0 to 4095/4096, then wraps to 0 at frame 4096.
        // Consecutive passes therefore never share a colour, and any one colour returns only after
        // 4096 passes.
        style.color.g = static_cast<float>(frame++ % 4096) / 4096.0f;
        benchmark::DoNotOptimize(Text().Render(p.text, style));
    }
    Label(state, p, style);
}
BENCHMARK(BM_TextRenderRecoloured)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same label every frame.
void BM_TextRenderCached(benchmark::State& state) {
    const Paragraph& p = kParagraphs[state.range(0)];
    const TextStyle style = StyleFor(p);
    // The style is const and the text fixed, so each timed call repeats this one exactly.
    Text().Render(p.text, style);
    for (auto _ : state) benchmark::DoNotOptimize(Text().Render(p.text, style));
    Label(state, p, style);
}
BENCHMARK(BM_TextRenderCached)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A short label (a score) drawn from warm caches.
void BM_TextRenderShortLabelCached(benchmark::State& state) {
    // Starts from the default style and sets neither language nor wrap width, unlike the
    // paragraphs.
    TextStyle style;
    style.size = 48;
    style.outlineWidth = 3;
    Text().Render("Score: 1234", style);
    for (auto _ : state) benchmark::DoNotOptimize(Text().Render("Score: 1234", style));
}
BENCHMARK(BM_TextRenderShortLabelCached)->Unit(benchmark::kMicrosecond);

// Finding and opening every language's fonts.
void BM_TextInit(benchmark::State& state) {
    // Calls Init on the system directly, since going through Text() would run it once at most and
    // leave the loop nothing to time.
    for (auto _ : state) benchmark::DoNotOptimize(TextSystem::Get().Init());
}
// A fixed count replaces the library's own search for a suitable number of iterations.
BENCHMARK(BM_TextInit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tw
