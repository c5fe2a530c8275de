<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutBox</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>練002</source>
        <translation>Practice 002</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>予期しないエラーが起きました: %1</source>
        <translation>An unexpected error occurred: %1</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>%1 の連続拡大を飛ばします: %2</source>
        <translation>Skipping the zoom sequence of %1: %2</translation>
    </message>
    <message>
        <source>連続拡大のシートを %1 枚保存しました。

</source>
        <translation>Saved %1 zoom sequence sheets.

</translation>
    </message>
    <message>
        <source>連続拡大</source>
        <translation>Zoom sequence</translation>
    </message>
</context>
<context>
    <name>CalcSpec</name>
    <message>
        <source>集合の選択</source>
        <translation>Choose a set</translation>
    </message>
    <message>
        <source>マンデルブロー集合＆ジュリア集合</source>
        <translation>Mandelbrot and Julia sets</translation>
    </message>
    <message>
        <source>マンデルブロー集合＆ジュリア集合（Ｚ←Ｚ＾３＋Ｃ）</source>
        <translation>Mandelbrot and Julia sets (Z←Z^3+C)</translation>
    </message>
    <message>
        <source>マンデルブロー集合＆ジュリア集合（Ｚ←Ｚ＾４＋Ｃ）</source>
        <translation>Mandelbrot and Julia sets (Z←Z^4+C)</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>スレッド数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Calculation</name>
    <message>
        <source>スレッド数 %1 では計算できません</source>
        <translation>Cannot calculate with %1 threads</translation>
    </message>
    <message>
        <source>システムが新しいスレッドを開始できないため、計算を中止しました。計算済みの部分は残ります</source>
        <translation>The calculation was stopped because the system could not start a new thread. The part already calculated remains</translation>
    </message>
    <message>
        <source>スレッド%1:%2%  </source>
        <translation>Thread %1: %2%  </translation>
    </message>
    <message>
        <source>%1。計算を中止しました。計算済みの部分は残ります</source>
        <translation>%1. The calculation was stopped. The part already calculated remains</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>配色の調整</source>
        <translation>Colouring</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>段階</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>標準</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>画像に合わせる</source>
        <translation>Fit to image</translation>
    </message>
    <message>
        <source>周期</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>周期: 色が 1 回りする間に ln(反復回数 + 足す数) が増える量（0.693 なら反復回数が 2 倍になるごとに 1 回り）
足す数: 小さな反復回数の色の変わり方を緩める（ズーム動画は目標の最も小さな反復回数）
位相: 色を何回り分ずらすか（0 から 1 未満）</source>
        <translation>Period: how much ln(iterations + offset) grows while the colours go round once (0.693: once every time the iterations double)
Offset: softens how colours change at small iteration counts (for zoom videos: the target&apos;s smallest count)
Phase: how far round the colours are shifted (0 to less than 1)</translation>
    </message>
    <message>
        <source>足す数</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>位相</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>滑らかな反復回数</source>
        <translation>Smooth iteration counts</translation>
    </message>
    <message>
        <source>斜面の陰影</source>
        <translation>Slope shading</translation>
    </message>
    <message>
        <source>強さ</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>光の向き</source>
        <translation>Light from</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Elev.</translation>
    </message>
    <message>
        <source>縁の陰影</source>
        <translation>Edge glow</translation>
    </message>
    <message>
        <source>濃さ</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>W</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>Compute</name>
    <message>
        <source>出力先のフォルダー &apos;%1&apos; がありません</source>
        <translation>The output folder &apos;%1&apos; does not exist</translation>
    </message>
    <message>
        <source>出力先のフォルダー &apos;%1&apos; に書き込めません</source>
        <translation>The output folder &apos;%1&apos; cannot be written to</translation>
    </message>
    <message>
        <source>出力先 &apos;%1&apos; はフォルダーです</source>
        <translation>The output &apos;%1&apos; is a folder</translation>
    </message>
    <message>
        <source> 上限 %1</source>
        <translation> limit %1</translation>
    </message>
    <message>
        <source> 参照軌道</source>
        <translation> reference orbit</translation>
    </message>
    <message>
        <source>中断しました（シグナル %1）。書きかけのファイルは残していません</source>
        <translation>Interrupted (signal %1). No half-written file was left behind</translation>
    </message>
</context>
<context>
    <name>DeepJobBudget</name>
    <message>
        <source>メモリが足りません。上限 %1 の参照軌道には %2 MB が要ります</source>
        <translation>Not enough memory. A reference orbit with limit %1 needs %2 MB</translation>
    </message>
    <message>
        <source>メモリが足りません。1 画素 %1 × %1 のサンプルの %2 × %3 の画像には %4 MB が要ります</source>
        <translation>Not enough memory. A %2 × %3 image with %1 × %1 samples a pixel needs %4 MB</translation>
    </message>
    <message>
        <source>メモリが足りません。上限 %1 の深いコマ（%2 × %3）には %4 MB が要ります</source>
        <translation>Not enough memory. A deep frame (%2 × %3) with limit %1 needs %4 MB</translation>
    </message>
    <message>
        <source>メモリが足りません。%1 × %2 のコマには %3 MB が要ります</source>
        <translation>Not enough memory. A %1 × %2 frame needs %3 MB</translation>
    </message>
</context>
<context>
    <name>DeepView</name>
    <message>
        <source>中心の実部と虚部は -1e6 から 1e6 までにしてください</source>
        <translation>The centre&apos;s real and imaginary parts must be from -1e6 to 1e6</translation>
    </message>
    <message>
        <source>幅は 1e-4900 以上の有限の数にしてください</source>
        <translation>The width must be a finite number of at least 1e-4900</translation>
    </message>
    <message>
        <source>これ以上は拡大できません（幅 1e-4900 より細かいビューは扱えません）</source>
        <translation>Cannot zoom in further (views finer than a width of 1e-4900 are not supported)</translation>
    </message>
    <message>
        <source>中心の桁数が多すぎます（%1 文字まで）</source>
        <translation>The centre has too many digits (at most %1 characters)</translation>
    </message>
    <message>
        <source>中心は有限の十進数で書いてください</source>
        <translation>Write the centre as a finite decimal number</translation>
    </message>
</context>
<context>
    <name>DialogEntry</name>
    <message>
        <source>%1は 1 から %2 までの整数で指定してください（%3 は扱えません）</source>
        <translation>%1 must be a whole number from 1 to %2 (%3 cannot be used)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>Error</name>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a whole number</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>ほか %1 件</source>
        <translation>and %1 more</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Windows BMP 画像</source>
        <translation>Windows BMP image</translation>
    </message>
    <message>
        <source>フォルダー</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>FilePair</name>
    <message>
        <source>&apos;%1&apos; を置き換えられません: %2</source>
        <translation>Cannot replace &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>FolderDefinition</name>
    <message>
        <source>コマのフォルダーの定義ではありません（先頭は %1 のはずです）</source>
        <translation>not a frame folder&apos;s definition (it should begin with %1)</translation>
    </message>
    <message>
        <source>知らないコマンド %1 です</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>&apos;from-width&apos; の値 %1 は 0 以上の値ではありません</source>
        <translation>the value %1 of &apos;from-width&apos; is not 0 or more</translation>
    </message>
    <message>
        <source>&apos;ease&apos; の値 %1 は in, out, both のどれでもありません</source>
        <translation>the value %1 of &apos;ease&apos; is not one of in, out, both</translation>
    </message>
    <message>
        <source>&apos;colours&apos; の値は target のはずです</source>
        <translation>the value of &apos;colours&apos; should be target</translation>
    </message>
    <message>
        <source>定義のビューが壊れています: </source>
        <translation>the definition&apos;s view is damaged: </translation>
    </message>
</context>
<context>
    <name>FractalImage</name>
    <message>
        <source>画像の大きさ %1 × %2 は扱えません</source>
        <translation>An image of %1 × %2 cannot be handled</translation>
    </message>
    <message>
        <source>メモリが足りません。%1 × %2 の画像を確保できません</source>
        <translation>Not enough memory. Cannot allocate a %1 × %2 image</translation>
    </message>
    <message>
        <source>メモリが足りません。%1 × %2 の画像の 1 画素 %3 × %3 のサンプルを確保できません</source>
        <translation>Not enough memory. Cannot allocate %3 × %3 samples a pixel for a %1 × %2 image</translation>
    </message>
</context>
<context>
    <name>FrameFolder</name>
    <message>
        <source>別のフォルダーを -o で指定してください</source>
        <translation>Give another folder with -o</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; のコマ &apos;%2&apos; はこの定義のコマではありません（上書きしません）。%3</source>
        <translation>The frame &apos;%2&apos; in folder &apos;%1&apos; is not a frame of this definition (not overwritten). %3</translation>
    </message>
    <message>
        <source>定義 &apos;%1&apos; を読めません: %2</source>
        <translation>Cannot read the definition &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>定義 &apos;%1&apos; が壊れています: %2</source>
        <translation>The definition &apos;%1&apos; is damaged: %2</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; には別のコマがあります（最初の違い: フォルダーは &apos;%2&apos;、この実行は &apos;%3&apos;）。何も書いていません。%4（このフォルダーを続けるには spirelle-render resume %1）</source>
        <translation>The folder &apos;%1&apos; holds other frames (first difference: the folder has &apos;%2&apos;, this run &apos;%3&apos;). Nothing was written. %4 (to go on with this folder: spirelle-render resume %1)</translation>
    </message>
    <message>
        <source>定義 &apos;%1&apos; を書けません: %2</source>
        <translation>Cannot write the definition &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; がありません</source>
        <translation>The folder &apos;%1&apos; does not exist</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; にコマ %2 がありません（定義では %3 コマ）</source>
        <translation>The folder &apos;%1&apos; lacks frame %2 (its definition has %3 frames)</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; のコマ &apos;%2&apos; はこのフォルダーの定義のコマではありません</source>
        <translation>The frame &apos;%2&apos; in folder &apos;%1&apos; is not a frame of this folder&apos;s definition</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; にコマ（frame-00000.png …）がありません</source>
        <translation>The folder &apos;%1&apos; holds no frames (frame-00000.png …)</translation>
    </message>
    <message>
        <source>フォルダー &apos;%1&apos; にコマ %2 がありません</source>
        <translation>The folder &apos;%1&apos; lacks frame %2</translation>
    </message>
    <message>
        <source>コマ &apos;%1&apos; は PNG として読めません</source>
        <translation>The frame &apos;%1&apos; cannot be read as a PNG</translation>
    </message>
    <message>
        <source>コマの大きさが揃っていません: &apos;%1&apos; は %2 × %3、最初のコマは %4 × %5</source>
        <translation>The frames differ in size: &apos;%1&apos; is %2 × %3, the first frame %4 × %5</translation>
    </message>
</context>
<context>
    <name>FrameProgress</name>
    <message>
        <source>コマ %1/%2</source>
        <translation>frame %1/%2</translation>
    </message>
    <message>
        <source>、%1 コマ/秒、残り %2</source>
        <translation>, %1 frames/s, %2 left</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>FrameRun</name>
    <message>
        <source>出力先 &apos;%1&apos; はフォルダーではありません</source>
        <translation>The output &apos;%1&apos; is not a folder</translation>
    </message>
    <message>
        <source>出力先のフォルダー &apos;%1&apos; を作れないか、書き込めません</source>
        <translation>The output folder &apos;%1&apos; cannot be created or written to</translation>
    </message>
    <message>
        <source>コマ %1 %2 %3 秒</source>
        <translation>frame %1 %2 %3 s</translation>
    </message>
    <message>
        <source>--shard %1/%2 は 0 ≤ I &lt; S ≤ コマ数 (%3) の「I/S」ではありません</source>
        <translation>--shard %1/%2 is not an &apos;I/S&apos; with 0 ≤ I &lt; S ≤ frames (%3)</translation>
    </message>
    <message>
        <source>スキップ</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>copied</translation>
    </message>
    <message>
        <source>描画</source>
        <translation>drawn</translation>
    </message>
    <message>
        <source>完了: 新たに %1 コマ、既にあった %2 コマ</source>
        <translation>Done: %1 new frames, %2 already there</translation>
    </message>
</context>
<context>
    <name>GoTo</name>
    <message>
        <source>%1は %2 文字までにしてください</source>
        <translation>%1 may have at most %2 characters</translation>
    </message>
    <message>
        <source>%1は %2 から %3 までの数で指定してください（%4 は扱えません）</source>
        <translation>%1 must be a number from %2 to %3 (%4 cannot be used)</translation>
    </message>
    <message>
        <source>座標へ移動</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>マンデルブロー集合</source>
        <translation>Mandelbrot set</translation>
    </message>
    <message>
        <source>マンデルブロー集合（Ｚ←Ｚ＾３＋Ｃ）</source>
        <translation>Mandelbrot set (Z←Z^3+C)</translation>
    </message>
    <message>
        <source>マンデルブロー集合（Ｚ←Ｚ＾４＋Ｃ）</source>
        <translation>Mandelbrot set (Z←Z^4+C)</translation>
    </message>
    <message>
        <source>ジュリア集合</source>
        <translation>Julia set</translation>
    </message>
    <message>
        <source>ジュリア集合（Ｚ←Ｚ＾３＋Ｃ）</source>
        <translation>Julia set (Z←Z^3+C)</translation>
    </message>
    <message>
        <source>ジュリア集合（Ｚ←Ｚ＾４＋Ｃ）</source>
        <translation>Julia set (Z←Z^4+C)</translation>
    </message>
    <message>
        <source>中心の実部</source>
        <translation>Centre, real</translation>
    </message>
    <message>
        <source>中心の虚部</source>
        <translation>Centre, imag.</translation>
    </message>
    <message>
        <source>定数の実部</source>
        <translation>Constant, real</translation>
    </message>
    <message>
        <source>定数の虚部</source>
        <translation>Constant, imag.</translation>
    </message>
    <message>
        <source>表示の幅</source>
        <translation>View width</translation>
    </message>
    <message>
        <source>画像の幅</source>
        <translation>Image width</translation>
    </message>
    <message>
        <source>スレッド数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>1 画素のサンプル（N × N）</source>
        <translation>Samples a pixel (N × N)</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>1 画素のサンプル</source>
        <translation>Samples a pixel</translation>
    </message>
    <message>
        <source>%1：&apos;%2&apos; は正の有限の十進数ではありません</source>
        <translation>%1: &apos;%2&apos; is not a positive finite decimal number</translation>
    </message>
    <message>
        <source>%1：&apos;%2&apos; は有限の十進数ではありません</source>
        <translation>%1: &apos;%2&apos; is not a finite decimal number</translation>
    </message>
</context>
<context>
    <name>ImageCommand</name>
    <message>
        <source>&apos;%1&apos; を書けません: %2</source>
        <translation>Cannot write &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>--max-iter %1 は 1 から %2 までの整数にしてください（%3のビュー）</source>
        <translation>--max-iter %1 must be a whole number from 1 to %2 (%3 view)</translation>
    </message>
    <message>
        <source>深い</source>
        <translation>deep</translation>
    </message>
    <message>
        <source>80 ビット</source>
        <translation>80-bit</translation>
    </message>
    <message>
        <source>--max-iter auto は深いビューにだけ指定できます</source>
        <translation>--max-iter auto can only be given for deep views</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>image</translation>
    </message>
    <message>
        <source>画像 %1 描画 %2 秒 sha256 %3</source>
        <translation>image %1 drawn in %2 s sha256 %3</translation>
    </message>
    <message>
        <source>上限 %1（自動）、上限で止まった点 %2 個</source>
        <translation>limit %1 (automatic), %2 points stopped at the limit</translation>
    </message>
    <message>
        <source>上限の順: </source>
        <translation>limits in order: </translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>ファイル &apos;%1&apos; を保存できませんでした</source>
        <translation>Could not save the file &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>ファイルではありません</source>
        <translation>not a file</translation>
    </message>
    <message>
        <source>空のファイルです</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセルの画像は扱えません</source>
        <translation>An image of %1 × %2 pixels cannot be handled</translation>
    </message>
    <message>
        <source>メモリが足りません。%1 × %2 ピクセルの画像を確保できません</source>
        <translation>Not enough memory. Cannot allocate an image of %1 × %2 pixels</translation>
    </message>
    <message>
        <source>&apos;%1&apos; はビットマップとして読み込めません: </source>
        <translation>&apos;%1&apos; cannot be read as a bitmap: </translation>
    </message>
    <message>
        <source>BMP 形式ではありません</source>
        <translation>not in BMP format</translation>
    </message>
    <message>
        <source>対応していない BMP 形式です</source>
        <translation>a BMP format that is not supported</translation>
    </message>
    <message>
        <source>ヘッダーが壊れています</source>
        <translation>the header is damaged</translation>
    </message>
    <message>
        <source>ファイルが途中で切れています</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>画像が大きすぎます</source>
        <translation>the image is too large</translation>
    </message>
    <message>
        <source>メモリが足りません (%1 × %2)</source>
        <translation>not enough memory (%1 × %2)</translation>
    </message>
    <message>
        <source>PNG 形式ではありません</source>
        <translation>not in PNG format</translation>
    </message>
    <message>
        <source>ファイルが壊れています</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は PNG 画像として読み込めません: </source>
        <translation>&apos;%1&apos; cannot be read as a PNG image: </translation>
    </message>
    <message>
        <source>ファイルが壊れているか途中で切れています</source>
        <translation>the file is damaged or cut short</translation>
    </message>
</context>
<context>
    <name>ImageProgressText</name>
    <message>
        <source>全体 %1%</source>
        <translation>overall %1%</translation>
    </message>
    <message>
        <source>、%1 巡目</source>
        <translation>, round %1</translation>
    </message>
    <message>
        <source>、残り %1</source>
        <translation>, %1 left</translation>
    </message>
</context>
<context>
    <name>ImageSaving</name>
    <message>
        <source>ビューの中心が読めません: </source>
        <translation>Cannot read the view&apos;s centre: </translation>
    </message>
    <message>
        <source>&apos;%1&apos; からビューを開けません: </source>
        <translation>Cannot open a view from &apos;%1&apos;: </translation>
    </message>
    <message>
        <source>この PNG にはビューの情報がありません</source>
        <translation>this PNG holds no view</translation>
    </message>
</context>
<context>
    <name>LineReader</name>
    <message>
        <source>%1 の行がありません</source>
        <translation>the line %1 is missing</translation>
    </message>
    <message>
        <source>%1 の行が改行で終わっていません</source>
        <translation>the line %1 does not end with a newline</translation>
    </message>
    <message>
        <source>%1 の行がありません（%2 があります）</source>
        <translation>the line %1 is missing (%2 found instead)</translation>
    </message>
    <message>
        <source>%1 の値は %2 個のはずですが %3 個あります</source>
        <translation>%1 should have %2 values but has %3</translation>
    </message>
    <message>
        <source>%1 の値 %2 は整数ではありません</source>
        <translation>the value %2 of %1 is not a whole number</translation>
    </message>
    <message>
        <source>%1 の値 %2 は %3 から %4 の範囲にありません</source>
        <translation>the value %2 of %1 is not within %3 to %4</translation>
    </message>
</context>
<context>
    <name>LoadSequence</name>
    <message>
        <source>連続再生</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>ロード</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>アニメーション開始</source>
        <translation>Start animation</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>コマ数</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>コマ送りミリ秒</source>
        <translation>ms a frame</translation>
    </message>
    <message>
        <source>アニメーション終了</source>
        <translation>Stop animation</translation>
    </message>
</context>
<context>
    <name>Location</name>
    <message>
        <source>%1%2i（小数 %3 桁）</source>
        <translation>%1%2i (%3 decimals)</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>新規</source>
        <translation>New</translation>
    </message>
    <message>
        <source>連続拡大</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>連続再生</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>次の画像とシートはまだ保存されていません。終了すると失われます。

</source>
        <translation>The following images and sheets have not been saved yet. Quitting loses them.

</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Manderu</name>
    <message>
        <source>計算中のプロパティ変更は許可されません</source>
        <translation>Properties cannot be changed during a calculation</translation>
    </message>
    <message>
        <source>反復の上限を 2 倍にして再計算</source>
        <translation>Double the iteration limit and recalculate</translation>
    </message>
    <message>
        <source>1 画素のサンプル</source>
        <translation>Samples a pixel</translation>
    </message>
    <message>
        <source>ズーム動画…</source>
        <translation>Zoom video…</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>ジュリア集合へ移行</source>
        <translation>To Julia set</translation>
    </message>
    <message>
        <source>配色</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>連続拡大</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>ｾｰﾌﾞ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>参照軌道 %1%</source>
        <translation>reference orbit %1%</translation>
    </message>
    <message>
        <source>システムが新しいスレッドを開始できないため、計算を始められませんでした</source>
        <translation>The calculation could not start because the system could not start a new thread</translation>
    </message>
    <message>
        <source>80ビット精度の限界: 一部の点は不正確です</source>
        <translation>Limit of 80-bit precision: some points are inexact</translation>
    </message>
    <message>
        <source>上限 %1</source>
        <translation>limit %1</translation>
    </message>
    <message>
        <source>（自動）</source>
        <translation> (auto)</translation>
    </message>
    <message>
        <source>  上限で止まった点 %1%</source>
        <translation>  stopped at the limit %1%</translation>
    </message>
    <message>
        <source>倍率 %1  中心 %2</source>
        <translation>zoom %1  centre %2</translation>
    </message>
    <message>
        <source>
定数 </source>
        <translation>
constant </translation>
    </message>
    <message>
        <source>連続拡大の途中です、このウインドウは閉じることができません</source>
        <translation>A zoom sequence is under way; this window cannot be closed</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>計算中です。ウインドウを閉じてはいけません</source>
        <translation>Calculating. Do not close the window</translation>
    </message>
    <message>
        <source>再描画中です。ウインドウを閉じてはいけません</source>
        <translation>Redrawing. Do not close the window</translation>
    </message>
    <message>
        <source>ズーム動画</source>
        <translation>Zoom video</translation>
    </message>
    <message>
        <source>%1 はズーム動画を書き出しています。閉じると書き出しを取り消します。</source>
        <translation>%1 is writing a zoom video. Closing it cancels the video.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ManderuPaint</name>
    <message>
        <source>システムが新しいスレッドを開始できないため、画像を描けませんでした。次の再描画でやり直します</source>
        <translation>The image could not be drawn because the system could not start a new thread. The next redraw tries again</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>OpenView</name>
    <message>
        <source>ビューを開く</source>
        <translation>Open view</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>%1 個のファイルを開けませんでした:

</source>
        <translation>Could not open %1 files:

</translation>
    </message>
</context>
<context>
    <name>PicCntDialog</name>
    <message>
        <source>連続拡大設定</source>
        <translation>Zoom sequence settings</translation>
    </message>
    <message>
        <source>コマ数の指定</source>
        <translation>Number of frames</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PicCntDialog2</name>
    <message>
        <source>&#x3000;この機能は、現在表示されているウインドウ全てについて、連続拡大を行います。連続拡大終了後は自動的に画像がセーブされます。セーブされる場所はカレントディレクトリで、ファイル名は自動生成されますので注意してください。</source>
        <translation> This runs a zoom sequence for every window now shown. When the sequences end, the images are saved automatically, in the current directory, under names made up automatically: take care.</translation>
    </message>
</context>
<context>
    <name>ProgressBox</name>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>RenderArgs</name>
    <message>
        <source>コマンドがありません（image, sequence, zoom, resume, video, sheet のどれか）</source>
        <translation>No command (one of image, sequence, zoom, resume, video, sheet)</translation>
    </message>
    <message>
        <source>知らないコマンド %1 です（image, sequence, zoom, resume, video, sheet のどれか）</source>
        <translation>Unknown command %1 (one of image, sequence, zoom, resume, video, sheet)</translation>
    </message>
    <message>
        <source>%1 に %2 というオプションはありません</source>
        <translation>%1 has no option %2</translation>
    </message>
    <message>
        <source>%1 が二度指定されています</source>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>%1 の値がありません</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>コマのフォルダーを一つ指定してください</source>
        <translation>Give one frame folder</translation>
    </message>
    <message>
        <source>出力先 -o がありません</source>
        <translation>The output -o is missing</translation>
    </message>
    <message>
        <source>出力先 -o が空です</source>
        <translation>The output -o is empty</translation>
    </message>
    <message>
        <source>--size %1 は 1 から %2 までの整数 N か「幅x高さ」ではありません</source>
        <translation>--size %1 is not a whole number N from 1 to %2 or &apos;WIDTHxHEIGHT&apos;</translation>
    </message>
    <message>
        <source>--threads %1 は 1 から %2 までの整数ではありません</source>
        <translation>--threads %1 is not a whole number from 1 to %2</translation>
    </message>
    <message>
        <source>--level %1 は standard, fit, cycle のどれかにしてください</source>
        <translation>--level %1 must be one of standard, fit, cycle</translation>
    </message>
    <message>
        <source>--period %1 は 0 より大きく 1e6 までの数にしてください</source>
        <translation>--period %1 must be a number greater than 0 and at most 1e6</translation>
    </message>
    <message>
        <source>--period は --level cycle と一緒に指定してください</source>
        <translation>--period goes with --level cycle</translation>
    </message>
    <message>
        <source>--phase %1 は 0 以上 1 未満の数（回り）にしてください</source>
        <translation>--phase %1 must be a number from 0 to less than 1 (turns)</translation>
    </message>
    <message>
        <source>--phase は巡る色（--level cycle か zoom の既定の色）にだけ指定できます</source>
        <translation>--phase can only be given for cycling colours (--level cycle or zoom&apos;s default colours)</translation>
    </message>
    <message>
        <source>--smooth %1 は yes か no にしてください</source>
        <translation>--smooth %1 must be yes or no</translation>
    </message>
    <message>
        <source>--samples %1 は 1 から %2 までの整数にしてください（1 画素 N × N のサンプル）</source>
        <translation>--samples %1 must be a whole number from 1 to %2 (N × N samples a pixel)</translation>
    </message>
    <message>
        <source>--slopes %1 は 強さ[,光の向き[,高さ]]（強さ 0〜1、向き -360〜360 度、高さ 0〜90 度）にしてください</source>
        <translation>--slopes %1 must be STRENGTH[,ANGLE[,ELEVATION]] (strength 0 to 1, angle -360 to 360 degrees, elevation 0 to 90 degrees)</translation>
    </message>
    <message>
        <source>--glow %1 は 濃さ[,幅]（濃さ 0〜1、幅は画素で 0 より大きく 1e6 まで）にしてください</source>
        <translation>--glow %1 must be DEPTH[,WIDTH] (depth 0 to 1, width in pixels greater than 0 and at most 1e6)</translation>
    </message>
    <message>
        <source>--centre %1 は「実部,虚部」ではありません（二つの十進数を空白なしのコンマでつなぎます。例: --centre -0.75,0.1）</source>
        <translation>--centre %1 is not &apos;RE,IM&apos; (two decimal numbers joined by a comma without spaces, for example --centre -0.75,0.1)</translation>
    </message>
    <message>
        <source>入力の PNG と --kind/--centre/--width は一緒に使えません</source>
        <translation>An input PNG cannot be used with --kind/--centre/--width</translation>
    </message>
    <message>
        <source>--kind がありません</source>
        <translation>--kind is missing</translation>
    </message>
    <message>
        <source>知らない種類 %1 です（mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4 のどれか）</source>
        <translation>Unknown kind %1 (one of mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4)</translation>
    </message>
    <message>
        <source>--centre がありません</source>
        <translation>--centre is missing</translation>
    </message>
    <message>
        <source>--width がありません</source>
        <translation>--width is missing</translation>
    </message>
    <message>
        <source>--julia はジュリア集合（julia, julia3, julia4）にだけ指定できます</source>
        <translation>--julia can only be given for Julia sets (julia, julia3, julia4)</translation>
    </message>
    <message>
        <source>--julia %1 は「実部,虚部」の有限の十進数ではありません</source>
        <translation>--julia %1 is not &apos;RE,IM&apos; of finite decimal numbers</translation>
    </message>
    <message>
        <source>--julia の実部と虚部は -1e6 から 1e6 までにしてください</source>
        <translation>--julia&apos;s real and imaginary parts must be from -1e6 to 1e6</translation>
    </message>
    <message>
        <source>ジュリア集合には定数 --julia RE,IM が要ります</source>
        <translation>A Julia set needs the constant --julia RE,IM</translation>
    </message>
    <message>
        <source>--centre %1 は「実部,虚部」の有限の十進数ではありません</source>
        <translation>--centre %1 is not &apos;RE,IM&apos; of finite decimal numbers</translation>
    </message>
    <message>
        <source>--centre の実部と虚部は -1e6 から 1e6 までにしてください</source>
        <translation>--centre&apos;s real and imaginary parts must be from -1e6 to 1e6</translation>
    </message>
    <message>
        <source>--width %1 は十進数ではありません</source>
        <translation>--width %1 is not a decimal number</translation>
    </message>
    <message>
        <source>--width %1 は 1e-4900 から 1e6 までの数にしてください</source>
        <translation>--width %1 must be a number from 1e-4900 to 1e6</translation>
    </message>
    <message>
        <source>入力の PNG を一つ指定してください</source>
        <translation>Give one input PNG</translation>
    </message>
    <message>
        <source>--shard %1 は 0 ≤ I &lt; S ≤ コマ数 (%2) の「I/S」ではありません</source>
        <translation>--shard %1 is not an &apos;I/S&apos; with 0 ≤ I &lt; S ≤ frames (%2)</translation>
    </message>
    <message>
        <source>コマ数 --frames がありません</source>
        <translation>The number of frames --frames is missing</translation>
    </message>
    <message>
        <source>--frames %1 は 2 から %2 までの整数ではありません</source>
        <translation>--frames %1 is not a whole number from 2 to %2</translation>
    </message>
    <message>
        <source>--fps %1 は 1 から %2 までの整数ではありません</source>
        <translation>--fps %1 is not a whole number from 1 to %2</translation>
    </message>
    <message>
        <source>出力 %1 は .png のファイル名にしてください</source>
        <translation>The output %1 must be a .png file name</translation>
    </message>
    <message>
        <source>--raw %1 は .exr のファイル名にしてください</source>
        <translation>--raw %1 must be an .exr file name</translation>
    </message>
    <message>
        <source>--raw と -o に同じファイルは指定できません</source>
        <translation>--raw and -o cannot name the same file</translation>
    </message>
    <message>
        <source>--max-iter %1 は正の整数か auto にしてください</source>
        <translation>--max-iter %1 must be a positive whole number or auto</translation>
    </message>
    <message>
        <source>zoom に --level fit は使えません（コマごとに合わせた色はコマからコマへ跳ぶので、zoom は --level cycle を使います）</source>
        <translation>zoom cannot use --level fit (colours fitted to each frame jump from frame to frame; zoom uses --level cycle)</translation>
    </message>
    <message>
        <source>--frames, --seconds, --speed はどれか一つにしてください</source>
        <translation>Give only one of --frames, --seconds, --speed</translation>
    </message>
    <message>
        <source>--ease %1 は none, in, out, both のどれかにしてください</source>
        <translation>--ease %1 must be one of none, in, out, both</translation>
    </message>
    <message>
        <source>--hold %1 は 0 以上の秒数（%2 コマ/秒で %3 コマまで）にしてください</source>
        <translation>--hold %1 must be 0 seconds or more (up to %3 frames at %2 frames/s)</translation>
    </message>
    <message>
        <source>--speed %1 は 0 より大きく 1e4 までの数（1 秒に何回 2 倍に拡大するか）にしてください</source>
        <translation>--speed %1 must be a number greater than 0 and at most 1e4 (how many times a second the view zooms in by 2)</translation>
    </message>
    <message>
        <source>--seconds %1 は 0 より大きい十進数にしてください</source>
        <translation>--seconds %1 must be a decimal number greater than 0</translation>
    </message>
    <message>
        <source>--seconds %1 は %2 コマ/秒で 2 から %3 コマにしてください</source>
        <translation>--seconds %1 must give 2 to %3 frames at %2 frames/s</translation>
    </message>
    <message>
        <source>--from-width %1 は 0 より大きく 1e6 までの数にしてください</source>
        <translation>--from-width %1 must be a number greater than 0 and at most 1e6</translation>
    </message>
    <message>
        <source>--max-iter %1 は 1 から %2 までの整数にしてください</source>
        <translation>--max-iter %1 must be a whole number from 1 to %2</translation>
    </message>
    <message>
        <source>出力 %1 はフォルダーか .mp4, .webm, .apng のファイル名にしてください</source>
        <translation>The output %1 must be a folder or a .mp4, .webm or .apng file name</translation>
    </message>
    <message>
        <source>--shard はコマのフォルダーへの出力にだけ指定できます</source>
        <translation>--shard can only be given for output to a frame folder</translation>
    </message>
    <message>
        <source>出力 %1 は .mp4, .webm, .apng のどれかのファイル名にしてください</source>
        <translation>The output %1 must be a .mp4, .webm or .apng file name</translation>
    </message>
    <message>
        <source>出力 %1 は .bmp のファイル名にしてください</source>
        <translation>The output %1 must be a .bmp file name</translation>
    </message>
    <message>
        <source>使い方:
  spirelle-render image IN.png -o OUT.png [--size N|WxH] [--threads T]
      IN.png が持つビューを描き直す（--size: 同じ中心と横幅で N × N か W × H）
  spirelle-render image --kind K [--julia RE,IM] --centre RE,IM --width W -o OUT.png [--size N|WxH] [--threads T]
      中心 RE,IM、横幅 W の長方形を描く（K: mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4）
      80 ビットで表せない幅なら深いビューになる。image は --max-iter M で反復の上限を決められる
      （auto: 深いビューの上限を自動で上げる。入力のない深いビューの既定）
      --raw OUT.exr: 反復回数（N、符号なし整数）と滑らかな端数（NF、浮動小数点）を OpenEXR でも書く
  spirelle-render sequence IN.png --frames N -o DIR [--shard I/S] [--threads T] [--size N|WxH] [--verbose]
      IN.png の選択範囲への連続拡大の N コマを DIR/frame-00000.png … に描く（--shard I/S: k mod S = I のコマだけ）
  spirelle-render zoom (IN.png | --kind K [--julia RE,IM] --centre RE,IM --width W) [--from-width W0]
                      [--frames N | --seconds S | --speed D] [--ease none|in|out|both] [--hold H]
                      [--fps F] [--size N|WxH] [--max-iter M] [--threads T] [--shard I/S] [--verbose]
                      -o DIR|OUT.mp4|OUT.webm|OUT.apng
      幅 W0（既定: 種類の初期画面の幅）から目標のビューまで拡大するコマ（F コマ/秒、既定 30）
      長さ: --frames N コマ、--seconds S 秒（S × F コマ）か --speed D（1 秒に平均 D 回 2 倍に拡大し、
      深さで長さが決まる。どれもないときの既定 3、30 コマ/秒で 1 コマ 1.07 倍）
      --ease: 速さの始めと終わり（既定 both: 止まった状態から滑らかに速くなり、滑らかに止まる。
      none: 一定の比）。--hold H: 目標のコマを H 秒足す（既定 2、--frames か --seconds のときは 0）
      DIR にはコマを sequence と同じく書き、動画のファイル名ならコマを順に直接動画にする
      （既定の大きさ 640x360、1 画素 2 × 2 のサンプル。--max-iter M: 深いコマの上限。ないときは目標の
      画像で上限を一度だけ探し、深いコマはみなその上限の順をたどる）
      既定の色: 目標の画像から一度だけ選ぶ巡る色。ln(反復回数 + n0) が周期 P 増えるごとに 1 回り
      （n0 は目標の最も小さな反復回数、P は目標の反復回数の幅で 4 回りする値）。浅いコマは穏やかで、
      どのコマでも同じ反復回数は同じ色なので、色は集合とともに流れる
      --verbose: コマの行に画素の SHA-256 も書く
  image, sequence, zoom の配色: --level standard|fit|cycle、--smooth yes|no
      （cycle の周期 --period P: 1 回りで ln(反復回数) が P 増える。0.693 なら反復回数 2 倍ごとに 1 回り。
      --phase F: 色を F 回りずらす（0 以上 1 未満））
      --samples N: 1 画素 N × N のサンプル（1 から 8、既定はビューのまま、新しいビューは 1）、
      色は線形の光で平均する
      --slopes S[,A[,E]]: 距離の推定による斜面の陰影（強さ S 0〜1、光の向き A 度（既定 45）、高さ E 度（既定 45））
      --glow G[,W]: 集合の縁を暗くする（濃さ G 0〜1、幅 W 画素（既定 2））。0 で切る
      （--level standard --smooth no で反復回数どおりの色。zoom は fit を使えない）
  sequence と zoom は DIR に定義 spirelle-frames.txt を一度だけ書き、別の定義のコマは上書きしない
      （別のズームは別のフォルダーへ）
  spirelle-render resume DIR [--shard I/S] [--threads T] [--verbose]
      DIR の定義のコマのうち、まだないものを描く
  spirelle-render video DIR -o OUT.mp4|OUT.webm|OUT.apng [--fps F]
      DIR のコマを順に動画にする（既定: DIR の定義のコマ/秒、定義がなければ 10）
  spirelle-render sheet DIR -o OUT.bmp
      DIR のコマを再生ダイアログが読むシートにする
中心 --centre（--center）と定数 --julia の実部と虚部は -1e6 から 1e6 まで、幅は 1e-4900 から 1e6 まで
メモリ: 大きなバッファーには物理メモリの半分まで、制御グループ（Slurm の --mem など）や ulimit -v, -d
      の制限があればその残りの 4 分の 3 までを使い、収まらない上限や大きさは始める前に断る
終了状態: 0 成功、1 処理中の失敗、2 使い方か入力の誤り、130 SIGINT、143 SIGTERM
</source>
        <translation>Usage:
  spirelle-render image IN.png -o OUT.png [--size N|WxH] [--threads T]
      draws the view IN.png holds again (--size: N × N or W × H with the same centre and width)
  spirelle-render image --kind K [--julia RE,IM] --centre RE,IM --width W -o OUT.png [--size N|WxH] [--threads T]
      draws the rectangle of centre RE,IM and width W (K: mandelbrot, mandelbrot3, mandelbrot4, julia, julia3, julia4)
      a width that 80 bits cannot hold makes a deep view. image sets the iteration limit with --max-iter M
      (auto: raise a deep view&apos;s limit by itself; the default for deep views without an input)
      --raw OUT.exr: also writes the iteration counts (N, unsigned integers) and smooth fractions (NF, floating point) as OpenEXR
  spirelle-render sequence IN.png --frames N -o DIR [--shard I/S] [--threads T] [--size N|WxH] [--verbose]
      draws the N frames of the zoom sequence into IN.png&apos;s selection as DIR/frame-00000.png … (--shard I/S: only frames k with k mod S = I)
  spirelle-render zoom (IN.png | --kind K [--julia RE,IM] --centre RE,IM --width W) [--from-width W0]
                      [--frames N | --seconds S | --speed D] [--ease none|in|out|both] [--hold H]
                      [--fps F] [--size N|WxH] [--max-iter M] [--threads T] [--shard I/S] [--verbose]
                      -o DIR|OUT.mp4|OUT.webm|OUT.apng
      frames zooming from width W0 (default: the kind&apos;s first view&apos;s width) to the target view (F frames/s, default 30)
      length: --frames N frames, --seconds S seconds (S × F frames) or --speed D (zooms in by 2 D times a second on average,
      the depth sets the length; without any of them 3, at 30 frames/s 1.07 times a frame)
      --ease: how the speed begins and ends (default both: from standing still it speeds up smoothly and stops smoothly;
      none: a constant ratio). --hold H: adds H seconds of the target frame (default 2, 0 with --frames or --seconds)
      to DIR the frames are written as by sequence; to a video file name they go straight into the video in order
      (default size 640x360, 2 × 2 samples a pixel. --max-iter M: the deep frames&apos; limit; without it the limit is
      found once on the target image, and every deep frame follows that limit&apos;s rounds)
      default colours: cycling colours chosen once from the target image, once round every time ln(count + n0) grows by P
      (n0 is the target&apos;s smallest count, P the value that goes round 4 times over the target&apos;s range of counts); shallow frames
      are calm, and the same count has the same colour in every frame, so the colours flow with the set
      --verbose: also writes each frame&apos;s pixel SHA-256 on its line
  colours of image, sequence, zoom: --level standard|fit|cycle, --smooth yes|no
      (cycle&apos;s period --period P: ln(count) grows by P once round; 0.693 goes round once every time the count doubles.
      --phase F: shifts the colours by F turns (0 to less than 1))
      --samples N: N × N samples a pixel (1 to 8, default as the view has it, 1 for new views),
      colours averaged in linear light
      --slopes S[,A[,E]]: slope shading by the distance estimate (strength S 0 to 1, light from A degrees (default 45), elevation E degrees (default 45))
      --glow G[,W]: darkens the set&apos;s edge (depth G 0 to 1, width W pixels (default 2)); 0 turns it off
      (--level standard --smooth no gives colours by the counts as they are. zoom cannot use fit)
  sequence and zoom write the definition spirelle-frames.txt into DIR once, and never overwrite the frames of another definition
      (another zoom goes to another folder)
  spirelle-render resume DIR [--shard I/S] [--threads T] [--verbose]
      draws the frames of DIR&apos;s definition not there yet
  spirelle-render video DIR -o OUT.mp4|OUT.webm|OUT.apng [--fps F]
      makes DIR&apos;s frames into a video in order (default: the frames/s of DIR&apos;s definition, 10 without one)
  spirelle-render sheet DIR -o OUT.bmp
      makes DIR&apos;s frames into a sheet for the playback dialog
the real and imaginary parts of the centre --centre (--center) and the constant --julia from -1e6 to 1e6, the width from 1e-4900 to 1e6
memory: large buffers take up to half the physical memory, or three quarters of what is left under a control group&apos;s limit
      (Slurm&apos;s --mem and the like) or ulimit -v, -d; limits and sizes that do not fit are refused before the start
exit status: 0 success, 1 failure while working, 2 wrong usage or input, 130 SIGINT, 143 SIGTERM
</translation>
    </message>
</context>
<context>
    <name>ResumeCommand</name>
    <message>
        <source>フォルダー &apos;%1&apos; にはコマの定義（%2）がありません。最初は sequence か zoom で始めてください</source>
        <translation>The folder &apos;%1&apos; holds no frame definition (%2). Begin with sequence or zoom</translation>
    </message>
</context>
<context>
    <name>SavedView</name>
    <message>
        <source>%1 の値 %2 は有限の数ではありません</source>
        <translation>the value %2 of %1 is not a finite number</translation>
    </message>
    <message>
        <source>&apos;level&apos; の値は standard、fit &lt;下&gt; &lt;上&gt;（0 ≦ 下 &lt; 上 ≦ 1）か cycle &lt;周期&gt;（0 より大きく 1e6 まで）[&lt;足す数&gt;（0 から 1e10）&lt;位相&gt;（0 ≦ 位相 &lt; 1）] のはずです</source>
        <translation>the value of &apos;level&apos; should be standard, fit &lt;low&gt; &lt;high&gt; (0 ≤ low &lt; high ≤ 1) or cycle &lt;period&gt; (greater than 0, at most 1e6) [&lt;offset&gt; (0 to 1e10) &lt;phase&gt; (0 ≤ phase &lt; 1)]</translation>
    </message>
    <message>
        <source>&apos;shading&apos; の値 %1 は数ではありません</source>
        <translation>the value %1 of &apos;shading&apos; is not a number</translation>
    </message>
    <message>
        <source>&apos;shading&apos; の値は &lt;斜面 0|1&gt; &lt;光の向き -360〜360&gt; &lt;高さ 0〜90&gt; &lt;強さ 0〜1&gt; &lt;縁 0|1&gt; &lt;濃さ 0〜1&gt; &lt;幅 0 より大きく 1e6 まで&gt; のはずです</source>
        <translation>the value of &apos;shading&apos; should be &lt;slopes 0|1&gt; &lt;light from -360 to 360&gt; &lt;elevation 0 to 90&gt; &lt;strength 0 to 1&gt; &lt;glow 0|1&gt; &lt;depth 0 to 1&gt; &lt;width greater than 0, at most 1e6&gt;</translation>
    </message>
    <message>
        <source>&apos;rounds&apos; の値は 2 個から 32 個の、1 から 2147483646 まで増えていく上限のはずです</source>
        <translation>the value of &apos;rounds&apos; should be 2 to 32 limits rising from 1 to 2147483646</translation>
    </message>
    <message>
        <source>ビューの形式が違います（先頭は %1、%2、%3 か %4 のはずです）</source>
        <translation>not a view (it should begin with %1, %2, %3 or %4)</translation>
    </message>
    <message>
        <source>知らない種類 %1 です</source>
        <translation>unknown kind %1</translation>
    </message>
    <message>
        <source>&apos;centre&apos; の値は %1 文字までの -1e6 から 1e6 までの十進数のはずです</source>
        <translation>the value of &apos;centre&apos; should be a decimal number from -1e6 to 1e6 of at most %1 characters</translation>
    </message>
    <message>
        <source>&apos;selection&apos; の値は none か 4 個のはずです</source>
        <translation>the value of &apos;selection&apos; should be none or 4 values</translation>
    </message>
    <message>
        <source>&apos;selection&apos; の値 %1 は有限の数ではありません</source>
        <translation>the value %1 of &apos;selection&apos; is not a finite number</translation>
    </message>
    <message>
        <source>&apos;selection&apos; の大きさは 0 より大きいはずです</source>
        <translation>the size of &apos;selection&apos; should be greater than 0</translation>
    </message>
    <message>
        <source>&apos;rounds&apos; の最後の上限は &apos;max-iter&apos; と同じはずです</source>
        <translation>the last limit of &apos;rounds&apos; should be the same as &apos;max-iter&apos;</translation>
    </message>
    <message>
        <source>ビューの終わりに余分な行があります</source>
        <translation>extra lines after the end of the view</translation>
    </message>
    <message>
        <source>ビューの三つの角が一直線上にあるか、大きすぎます</source>
        <translation>the view&apos;s three corners lie on a line, or are too far apart</translation>
    </message>
    <message>
        <source>ビューの幅は 1e6 までのはずです</source>
        <translation>the view&apos;s width should be at most 1e6</translation>
    </message>
    <message>
        <source>ビューの中心の実部と虚部は -1e6 から 1e6 までのはずです</source>
        <translation>the view centre&apos;s real and imaginary parts should be from -1e6 to 1e6</translation>
    </message>
    <message>
        <source>&apos;julia&apos; の値は -1e6 から 1e6 までのはずです</source>
        <translation>the value of &apos;julia&apos; should be from -1e6 to 1e6</translation>
    </message>
</context>
<context>
    <name>SequenceCommand</name>
    <message>
        <source>&apos;%1&apos; には選択範囲がありません（選択範囲のあるウインドウを PNG で保存してください）</source>
        <translation>&apos;%1&apos; has no selection (save a window with a selection as a PNG)</translation>
    </message>
    <message>
        <source>選択範囲の大きさが画像の幅のちょうど半分なので連続拡大できません</source>
        <translation>The selection is exactly half the image&apos;s width, so no zoom sequence can be made</translation>
    </message>
</context>
<context>
    <name>SequenceProgress</name>
    <message>
        <source>セーブ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>アニメーション開始</source>
        <translation>Start animation</translation>
    </message>
    <message>
        <source>コマ数は 2 から %1 までの整数で指定してください（%2 は扱えません）</source>
        <translation>The number of frames must be a whole number from 2 to %1 (%2 cannot be used)</translation>
    </message>
    <message>
        <source>%1 は連続拡大の途中か閉じるところなので、連続拡大を始められません</source>
        <translation>%1 is in a zoom sequence or closing, so a zoom sequence cannot begin</translation>
    </message>
    <message>
        <source>連続拡大には大きさのある選択範囲が必要です</source>
        <translation>A zoom sequence needs a selection with a size</translation>
    </message>
    <message>
        <source>選択範囲の大きさが画像の幅のちょうど半分なので連続拡大できません</source>
        <translation>The selection is exactly half the image&apos;s width, so no zoom sequence can be made</translation>
    </message>
    <message>
        <source>連続拡大の元のウインドウがなくなったため連続拡大を続けられません</source>
        <translation>The zoom sequence cannot go on: its window has gone</translation>
    </message>
    <message>
        <source>選択範囲が変わったため連続拡大を続けられません</source>
        <translation>The zoom sequence cannot go on: the selection has changed</translation>
    </message>
    <message>
        <source>アニメーション終了</source>
        <translation>Stop animation</translation>
    </message>
    <message>
        <source>（動画を書き出し中）</source>
        <translation> (writing a video)</translation>
    </message>
    <message>
        <source>（連続拡大の途中）</source>
        <translation> (zoom sequence under way)</translation>
    </message>
    <message>
        <source>%1 は動画を書き出しています。閉じると書き出しを取り消します。</source>
        <translation>%1 is writing a video. Closing it cancels the video.</translation>
    </message>
    <message>
        <source>%1 は連続拡大の途中です。閉じると計算を止め、シートは失われます。</source>
        <translation>%1 is in a zoom sequence. Closing it stops the calculation and loses the sheet.</translation>
    </message>
    <message>
        <source>%1 のシートはまだ保存されていません。閉じるとシートは失われます。</source>
        <translation>The sheet of %1 has not been saved yet. Closing it loses the sheet.</translation>
    </message>
    <message>
        <source>連続拡大</source>
        <translation>Zoom sequence</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SheetCommand</name>
    <message>
        <source>シートのコマ数は 2 から %1 までです（%2 コマあります）</source>
        <translation>A sheet holds 2 to %1 frames (there are %2)</translation>
    </message>
    <message>
        <source>シート</source>
        <translation>sheet</translation>
    </message>
    <message>
        <source>コマ &apos;%1&apos; の大きさが違います</source>
        <translation>The frame &apos;%1&apos; differs in size</translation>
    </message>
    <message>
        <source>シート %1: %2 コマ、%3 列 × %4 行、コマ %5 × %6</source>
        <translation>sheet %1: %2 frames, %3 columns × %4 rows, frames %5 × %6</translation>
    </message>
</context>
<context>
    <name>SheetInfo</name>
    <message>
        <source>連続拡大の画像の形式が違います（先頭は &apos;Spirelle sheet 1&apos; のはずです）</source>
        <translation>not a zoom sequence image (it should begin with &apos;Spirelle sheet 1&apos;)</translation>
    </message>
    <message>
        <source>連続拡大の画像の説明の終わりに余分な行があります</source>
        <translation>extra lines after the end of the zoom sequence image&apos;s description</translation>
    </message>
</context>
<context>
    <name>SheetSaver</name>
    <message>
        <source>MP4 動画 (*.mp4)</source>
        <translation>MP4 video (*.mp4)</translation>
    </message>
    <message>
        <source>WebM 動画 (*.webm)</source>
        <translation>WebM video (*.webm)</translation>
    </message>
    <message>
        <source>アニメーション PNG (*.apng)</source>
        <translation>Animated PNG (*.apng)</translation>
    </message>
    <message>
        <source>動画の書き出し中は保存できません</source>
        <translation>Cannot save while a video is being written</translation>
    </message>
    <message>
        <source>メモリが足りません。動画の書き出しには %1 MB 要ります</source>
        <translation>Not enough memory. Writing the video needs %1 MB</translation>
    </message>
    <message>
        <source>システムが新しいスレッドを開始できないため、動画を書き出せません</source>
        <translation>The video cannot be written because the system could not start a new thread</translation>
    </message>
    <message>
        <source>動画の書き出し</source>
        <translation>Writing a video</translation>
    </message>
    <message>
        <source>動画を書き出しています…</source>
        <translation>Writing the video…</translation>
    </message>
    <message>
        <source>動画を保存できませんでした: %1</source>
        <translation>Could not save the video: %1</translation>
    </message>
</context>
<context>
    <name>UniColorDialog</name>
    <message>
        <source>配色の調整２</source>
        <translation>Colouring 2</translation>
    </message>
    <message>
        <source>上限(%)</source>
        <translation>Max %</translation>
    </message>
    <message>
        <source>下限(%)</source>
        <translation>Min %</translation>
    </message>
    <message>
        <source>周波数</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>VideoCommand</name>
    <message>
        <source>メモリが足りません。%1 × %2 のコマを動画にできません</source>
        <translation>Not enough memory. Cannot make a video of %1 × %2 frames</translation>
    </message>
    <message>
        <source>コマ &apos;%1&apos; の大きさが違います</source>
        <translation>The frame &apos;%1&apos; differs in size</translation>
    </message>
    <message>
        <source>動画</source>
        <translation>video</translation>
    </message>
    <message>
        <source>動画 %1: %2 コマ（%3 コマ/秒）、%4 秒</source>
        <translation>video %1: %2 frames (%3 frames/s), %4 s</translation>
    </message>
</context>
<context>
    <name>VideoEncoder</name>
    <message>
        <source>動画の形式を用意できません</source>
        <translation>Cannot set up the video format</translation>
    </message>
    <message>
        <source>この環境の FFmpeg には符号化器 %1 がありません</source>
        <translation>This FFmpeg has no encoder %1</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>符号化器 %1 を開けません</source>
        <translation>Cannot open the encoder %1</translation>
    </message>
    <message>
        <source>動画の設定を書けません</source>
        <translation>Cannot write the video&apos;s settings</translation>
    </message>
    <message>
        <source>ファイルを作れません</source>
        <translation>Cannot create the file</translation>
    </message>
    <message>
        <source>動画の書き出しを始められません</source>
        <translation>Cannot begin writing the video</translation>
    </message>
    <message>
        <source>色の変換を用意できません</source>
        <translation>Cannot set up the colour conversion</translation>
    </message>
    <message>
        <source>動画を書き終えられません</source>
        <translation>Cannot finish writing the video</translation>
    </message>
    <message>
        <source>ファイルを閉じられません</source>
        <translation>Cannot close the file</translation>
    </message>
    <message>
        <source>コマを符号化できません</source>
        <translation>Cannot encode a frame</translation>
    </message>
    <message>
        <source>動画を書き込めません</source>
        <translation>Cannot write the video</translation>
    </message>
    <message>
        <source>動画にするコマがありません</source>
        <translation>No frames to make a video of</translation>
    </message>
    <message>
        <source>動画のファイル名を付けられません (%1)</source>
        <translation>Cannot give the video its file name (%1)</translation>
    </message>
</context>
<context>
    <name>ViewDepth</name>
    <message>
        <source>これ以上は縮小できません</source>
        <translation>Cannot zoom out further</translation>
    </message>
    <message>
        <source>連続拡大の最後のコマが細かすぎます: </source>
        <translation>The zoom sequence&apos;s last frame is too fine: </translation>
    </message>
</context>
<context>
    <name>WindowMenu</name>
    <message>
        <source>並べて表示</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>重ねて表示</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>  (倍率 %1)</source>
        <translation>  (zoom %1)</translation>
    </message>
    <message>
        <source>  (倍率 %1  定数 %2)</source>
        <translation>  (zoom %1  constant %2)</translation>
    </message>
</context>
<context>
    <name>WindowView</name>
    <message>
        <source>メモリが足りません。%1 × %2 の画像を確保できません</source>
        <translation>Not enough memory. Cannot allocate a %1 × %2 image</translation>
    </message>
</context>
<context>
    <name>WorkerThread</name>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>ZoomCommand</name>
    <message>
        <source>--max-iter は深いコマのあるズームにだけ指定できます（80 ビットのコマの上限はビューで決まります）</source>
        <translation>--max-iter can only be given for a zoom with deep frames (the limit of 80-bit frames comes from the view)</translation>
    </message>
    <message>
        <source>最初のコマの幅は目標の幅より大きくしてください</source>
        <translation>The first frame&apos;s width must be greater than the target&apos;s</translation>
    </message>
    <message>
        <source>ズームは %1 コマ（動くコマ %2、止めるコマ %3）になります。%4 コマまでにしてください（--speed を上げるか --frames か --seconds で長さを決めます）</source>
        <translation>The zoom would have %1 frames (%2 moving, %3 held). Keep it to %4 frames (raise --speed, or set the length with --frames or --seconds)</translation>
    </message>
    <message>
        <source>メモリが足りません。上限 %1 のいちばん深いコマには共有の参照軌道 %2 MB とコマの %3 MB、合わせて %4 MB が要ります</source>
        <translation>Not enough memory. The deepest frame with limit %1 needs the shared reference orbit&apos;s %2 MB and the frame&apos;s %3 MB, %4 MB in all</translation>
    </message>
    <message>
        <source>（参照軌道 %1 本）</source>
        <translation> (%1 reference orbits)</translation>
    </message>
    <message>
        <source>描画</source>
        <translation>drawn</translation>
    </message>
    <message>
        <source>動画 %1: %2 コマ、%3 秒（参照軌道 %4 本）</source>
        <translation>video %1: %2 frames, %3 s (%4 reference orbits)</translation>
    </message>
</context>
<context>
    <name>ZoomFrames</name>
    <message>
        <source>ズームには止めるコマのほかに 2 コマ以上が要ります</source>
        <translation>A zoom needs 2 frames or more besides the held ones</translation>
    </message>
    <message>
        <source>ズームには 2 コマ以上が要ります</source>
        <translation>A zoom needs 2 frames or more</translation>
    </message>
    <message>
        <source>最初のコマの幅は目標の幅より大きく 1e6 までにしてください</source>
        <translation>The first frame&apos;s width must be greater than the target&apos;s and at most 1e6</translation>
    </message>
</context>
<context>
    <name>ZoomLimit</name>
    <message>
        <source>目標の上限</source>
        <translation>target limit</translation>
    </message>
    <message>
        <source>目標の色</source>
        <translation>target colours</translation>
    </message>
    <message>
        <source>（目標の画像から、%1 秒）</source>
        <translation> (from the target image, %1 s)</translation>
    </message>
    <message>
        <source>（仕上がったコマ %1 から）</source>
        <translation> (from the finished frame %1)</translation>
    </message>
    <message>
        <source>色の周期: ln(回数 + %1) が %2 増えるごとに 1 回り、位相 %3</source>
        <translation>colour period: once round every time ln(count + %1) grows by %2, phase %3</translation>
    </message>
    <message>
        <source>深いコマの上限: </source>
        <translation>deep frames&apos; limits: </translation>
    </message>
</context>
<context>
    <name>ZoomVideo</name>
    <message>
        <source>MP4 動画 (*.mp4)</source>
        <translation>MP4 video (*.mp4)</translation>
    </message>
    <message>
        <source>WebM 動画 (*.webm)</source>
        <translation>WebM video (*.webm)</translation>
    </message>
    <message>
        <source>アニメーション PNG (*.apng)</source>
        <translation>Animated PNG (*.apng)</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>メモリが足りません。ズーム動画には %1 MB 要ります</source>
        <translation>Not enough memory. The zoom video needs %1 MB</translation>
    </message>
    <message>
        <source>システムが新しいスレッドを開始できないため、ズーム動画を書き出せません</source>
        <translation>The zoom video cannot be written because the system could not start a new thread</translation>
    </message>
    <message>
        <source>ズーム動画</source>
        <translation>Zoom video</translation>
    </message>
    <message>
        <source>ズーム動画を書き出し中</source>
        <translation>Writing the zoom video</translation>
    </message>
    <message>
        <source>コマ %1 / %2&#x3000;経過 %3</source>
        <translation>frame %1 / %2   elapsed %3</translation>
    </message>
    <message>
        <source>&#x3000;残り %1</source>
        <translation>   %1 left</translation>
    </message>
    <message>
        <source>ズーム動画を保存できませんでした: %1</source>
        <translation>Could not save the zoom video: %1</translation>
    </message>
    <message>
        <source>ズーム動画 %1 ができました: %2 コマ、%3</source>
        <translation>The zoom video %1 is made: %2 frames, %3</translation>
    </message>
    <message>
        <source>ズーム動画を取りやめました</source>
        <translation>The zoom video was cancelled</translation>
    </message>
    <message>
        <source>ズーム動画は %1 コマ（動く %2、止める %3）になります。動くコマを 2 以上、合わせて 99999 コマまでにしてください</source>
        <translation>The zoom video would have %1 frames (%2 moving, %3 held). Make it 2 moving frames or more, 99999 frames in all at most</translation>
    </message>
    <message>
        <source>%1 は計算中です。ズーム動画は計算が終わってから作ってください</source>
        <translation>%1 is calculating. Make the zoom video once the calculation ends</translation>
    </message>
</context>
<context>
    <name>ZoomVideoDialog</name>
    <message>
        <source>ズーム動画</source>
        <translation>Zoom video</translation>
    </message>
    <message>
        <source>長さ（秒）</source>
        <translation>Length (s)</translation>
    </message>
    <message>
        <source>速さ（2 倍/秒）</source>
        <translation>Speed (×2/s)</translation>
    </message>
    <message>
        <source>緩急</source>
        <translation>Pacing</translation>
    </message>
    <message>
        <source>なし（一定の速さ）</source>
        <translation>None (constant speed)</translation>
    </message>
    <message>
        <source>ゆっくり始める</source>
        <translation>Slow start</translation>
    </message>
    <message>
        <source>ゆっくり終わる</source>
        <translation>Slow end</translation>
    </message>
    <message>
        <source>ゆっくり始めて終わる</source>
        <translation>Slow start and end</translation>
    </message>
    <message>
        <source>終わりに止める（秒）</source>
        <translation>Hold at the end (s)</translation>
    </message>
    <message>
        <source>コマ/秒</source>
        <translation>Frames/s</translation>
    </message>
    <message>
        <source>コマの大きさ</source>
        <translation>Frame size</translation>
    </message>
    <message>
        <source>%1 × %1（ウインドウと同じ）</source>
        <translation>%1 × %1 (as the window)</translation>
    </message>
    <message>
        <source>1 画素のサンプル</source>
        <translation>Samples a pixel</translation>
    </message>
    <message>
        <source>N × N、N = </source>
        <translation>N × N, N = </translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 コマ（動く %2、止める %3）、%4 秒</source>
        <translation>%1 frames (%2 moving, %3 held), %4 s</translation>
    </message>
    <message>
        <source>%1 コマ、%2 秒</source>
        <translation>%1 frames, %2 s</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>使い方は spirelle-render --help で表示します</source>
        <translation>For usage: spirelle-render --help</translation>
    </message>
</context>
</TS>
