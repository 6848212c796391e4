// Country flags "nationflag/<code>.png" for every ISO 3166-1 alpha-2 code (lower
// case, as the bridge stores the own code) plus "none". Each flag is a simplified
// drawing described by a short recipe of bands and shapes.
#include "Pack.h"
#include "Style.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace assetgen {

namespace {

// Small enough that the versus header's flag (scaled 0.4, placed by its width)
// clears the "ME" label next to it.
constexpr int kFlagW = 72, kFlagH = 48;
// 72 - 2 * 2 and 48 - 2 * 2. flagPicture places the drawing at (2, 2), so the margin, these sizes
// and the picture size have to change together.
constexpr float kW = 68, kH = 44;  // the drawn flag inside its 2-pixel margin

// Steps are separated by ";" and painted in order, so later ones cover earlier ones. A step is a
// name, mostly followed by "=" and comma-separated arguments, usually with a colour first.
// Positions are fractions of the width across and of the height down; radii and line thicknesses
// are fractions of the height. Colours are "#RRGGBB", W for white or K for near-black. If a code
// were listed twice, the map would silently keep one entry.
const std::map<std::string, std::string>& recipes() {
    static const std::map<std::string, std::string> r = {
        {"ad", "v=#0018A8,#FEDF00,#D0103A;disc=#C7B37F,.5,.5,.16"},
        {"ae", "h=#00732F,W,K;rect=#FF0000,0,0,.27,1"},
        {"af", "v=K,#BE0000,#007A36;disc=W,.5,.5,.16"},
        {"ag",
         "h=#CE1126;poly=K,.1,0,.9,0,.5,1;poly=#0072C6,.22,.36,.78,.36,.5,1;poly=W,.33,.62,.67,.62,.5,1;disc=#FCD116,.5,.24,.1"},
        {"ai", "h=#00247D;ujackc;disc=W,.72,.5,.15"},
        {"al", "h=#E41E20;disc=K,.5,.5,.22"},
        {"am", "h=#D90012,#0033A0,#F2A800"},
        {"ao", "h=#CC092F,K;star=#FFCB00,.5,.5,.2"},
        {"aq", "h=#3A7DCE;disc=W,.5,.5,.28"},
        {"ar", "h=#74ACDF,W,#74ACDF;disc=#F6B40E,.5,.5,.12"},
        {"as", "h=#002B7F;poly=W,1,0,1,1,0,.5;poly=#BF0A30,1,.1,1,.9,.16,.5"},
        {"at", "h=#ED2939,W,#ED2939"},
        {"au",
         "h=#012169;ujackc;star=W,.25,.76,.14;star=W,.75,.28,.07;star=W,.64,.55,.07;star=W,.86,.48,.06;star=W,.75,.84,.07"},
        {"aw", "h=#418FDE;rect=#F9D616,0,.66,1,.06;rect=#F9D616,0,.78,1,.06;star=#EF3340,.18,.25,.12"},
        {"ax", "nordic=#0064AD,#FFD300,#DA0E15"},
        {"az", "h=#00B5E2,#EF3340,#509E2F;crescent=W,.47,.5,.15;star=W,.57,.5,.07"},
        {"ba", "h=#002395;poly=#FECB00,.28,0,.78,0,.78,1"},
        {"bb", "v=#00267F,#FFC726,#00267F"},
        {"bd", "h=#006A4E;disc=#F42A41,.45,.5,.3"},
        {"be", "v=K,#FDDA24,#EF3340"},
        {"bf", "h=#EF2B2D,#009E49;star=#FCD116,.5,.5,.18"},
        {"bg", "h=W,#00966E,#D62612"},
        {"bh", "h=#CE1126;poly=W,0,0,.25,0,.38,.1,.25,.2,.38,.3,.25,.4,.38,.5,.25,.6,.38,.7,.25,.8,.38,.9,.25,1,0,1"},
        {"bi", "xquad=#CE1126,#1EB53A;saltire=W,.14;disc=W,.5,.5,.22"},
        {"bj", "h=#FCD116,#E8112D;rect=#008751,0,0,.4,1"},
        {"bl", "v=#002395,W,#ED2939"},
        {"bm", "h=#C8102E;ujackc;disc=W,.72,.5,.15"},
        {"bn", "h=#F7E017;band=W,.22,1;band=K,.12,1;disc=#CF1126,.5,.5,.18"},
        {"bo", "h=#D52B1E,#F9E300,#007934"},
        {"bq", "h=#21468B;poly=W,0,0,.6,0,0,1;poly=#F9E300,0,0,.3,0,0,.5;star=#C8102E,.3,.38,.1"},
        {"br", "h=#009C3B;poly=#FFDF00,.5,.08,.92,.5,.5,.92,.08,.5;disc=#002776,.5,.5,.22"},
        {"bs", "h=#00778B,#FFC72C,#00778B;tri=K,.4"},
        {"bt", "diag=#FFD520,#FF4E12,1"},
        {"bv", "nordic=#BA0C2F,W,#00205B"},
        {"bw", "h=#75AADB*9,W*1,K*4,W*1,#75AADB*9"},
        {"by", "h=#C8313E*2,#4AA657;rect=W,0,0,.1,1;rect=#C8313E,.03,0,.04,1"},
        {"bz", "h=#CE1126*1,#003F87*8,#CE1126*1;disc=W,.5,.5,.28;ring=#6A9E3A,.5,.5,.24,.04"},
        {"ca", "v=#FF0000*1,W*2,#FF0000*1;leaf=#FF0000,.5,.52,.3"},
        {"cc", "h=#008000;star=#FFE000,.25,.5,.2;crescent=#FFE000,.6,.5,.14"},
        {"cd", "h=#007FFF;band=#F7D618,.36;band=#CE1021,.24;star=#F7D618,.17,.22,.14"},
        {"cf", "h=#003082,W,#289728,#FFCE00;rect=#D21034,.42,0,.16,1;star=#FFCE00,.15,.12,.1"},
        {"cg", "diag=#009543,#DC241F;band=#FBDE4A,.34"},
        {"ch", "h=#DA291C;cross=W,.2,.6"},
        {"ci", "v=#F77F00,W,#009E60"},
        {"ck", "h=#012169;ujackc;ring=W,.72,.52,.2,.04"},
        {"cl", "h=W,#D52B1E;rect=#0039A6,0,0,.33,.5;star=W,.165,.25,.13"},
        {"cm", "v=#007A5E,#CE1126,#FCD116;star=#FCD116,.5,.5,.14"},
        {"cn",
         "h=#EE1C25;star=#FFFF00,.17,.27,.16;star=#FFFF00,.33,.1,.05;star=#FFFF00,.4,.2,.05;star=#FFFF00,.4,.36,.05;star=#FFFF00,.33,.46,.05"},
        {"co", "h=#FCD116*2,#003893,#CE1126"},
        {"cr", "h=#002B7F*1,W*1,#CE1126*2,W*1,#002B7F*1"},
        {"cu", "h=#002A8F,W,#002A8F,W,#002A8F;tri=#CF142B,.45;star=W,.15,.5,.14"},
        {"cv", "h=#003893*6,W*1,#CF2027*1,W*1,#003893*3;ring=#F7D116,.38,.62,.2,.03"},
        {"cw", "h=#002B7F*5,#F9E814*1,#002B7F*2;star=W,.12,.16,.07;star=W,.22,.3,.09"},
        {"cx", "diag=#0021AD,#1C8A42,1;disc=#FFC639,.5,.5,.16"},
        {"cy", "h=W;disc=#D57800,.5,.45,.18;rect=#4E5B31,.38,.7,.24,.05"},
        {"cz", "h=W,#D7141A;tri=#11457E,.5"},
        {"de", "h=K,#DD0000,#FFCE00"},
        {"dj", "h=#6AB2E7,#12AD2B;tri=W,.45;star=#D7141A,.15,.5,.12"},
        {"dk", "nordic=#C8102E,W"},
        {"dm", "h=#006B3F;cross=#FCD116,.16;disc=#D41C30,.5,.5,.22"},
        {"do", "quad=#002D62,#CE1126,#CE1126,#002D62;cross=W,.18"},
        {"dz", "v=#006233,W;crescent=#D21034,.5,.5,.25;star=#D21034,.57,.5,.1"},
        {"ec", "h=#FFDD00*2,#034EA2,#ED1C24;disc=#C7A54B,.5,.5,.14"},
        {"ee", "h=#0072CE,K,W"},
        {"eg", "h=#CE1126,W,K;disc=#C09300,.5,.5,.12"},
        {"eh", "h=K,W,#007A3D;tri=#C4111B,.35;crescent=#C4111B,.52,.5,.13"},
        {"er", "h=#12AD2B,#4189DD;tri=#EA0437,1;ring=#FFC726,.22,.5,.15,.04"},
        {"es", "h=#AA151B*1,#F1BF00*2,#AA151B*1;rect=#AA151B,.26,.38,.1,.24"},
        {"et", "h=#078930,#FCDD09,#DA121A;disc=#0F47AF,.5,.5,.22;star=#FCDD09,.5,.5,.14"},
        {"fi", "nordic=W,#002F6C"},
        {"fj", "h=#68BFE5;ujackc;disc=W,.72,.5,.2;rect=#CE1126,.64,.3,.16,.1"},
        {"fk", "h=#012169;ujackc;disc=#68BFE5,.72,.5,.18"},
        {"fm", "h=#75B2DD;star=W,.5,.22,.09;star=W,.5,.78,.09;star=W,.3,.5,.09;star=W,.7,.5,.09"},
        {"fo", "nordic=W,#0065BD,#EF303E"},
        {"fr", "v=#002395,W,#ED2939"},
        {"ga", "h=#009E60,#FCD116,#3A75C4"},
        {"gb", "ujack"},
        {"gd",
         "h=#CE1126;rect=#007A5E,.08,.12,.84,.76;poly=#FCD116,.08,.12,.92,.12,.5,.5;poly=#FCD116,.08,.88,.92,.88,.5,.5;disc=#CE1126,.5,.5,.12;star=#FCD116,.5,.5,.08"},
        {"ge",
         "h=W;cross=#FF0000,.2;disc=#FF0000,.25,.25,.05;disc=#FF0000,.75,.25,.05;disc=#FF0000,.25,.75,.05;disc=#FF0000,.75,.75,.05"},
        {"gf", "v=#002395,W,#ED2939"},
        {"gg", "h=W;cross=#E8112D,.26;cross=#F9DD16,.08"},
        {"gh", "h=#CE1126,#FCD116,#006B3F;star=K,.5,.5,.15"},
        {"gi", "h=W*2,#DA000C*1;rect=#DA000C,.38,.18,.24,.42;rect=W,.46,.36,.08,.16"},
        {"gl", "gl"},
        {"gm", "h=#CE1126*6,W*1,#0C1C8C*4,W*1,#3A7728*6"},
        {"gn", "v=#CE1126,#FCD116,#009460"},
        {"gp", "v=#002395,W,#ED2939"},
        {"gq", "h=#3E9A00,W,#E32118;tri=#0073CE,.3"},
        {"gr",
         "h=#0D5EAF,W,#0D5EAF,W,#0D5EAF,W,#0D5EAF,W,#0D5EAF;rect=#0D5EAF,0,0,.37,.556;rect=W,.148,0,.074,.556;rect=W,0,.222,.37,.111"},
        {"gs", "h=#012169;ujackc;disc=#6AB04C,.72,.5,.16"},
        {"gt", "v=#4997D0,W,#4997D0;ring=#6AB04C,.5,.5,.13,.04"},
        {"gu", "h=#C8102E;rect=#002868,0,.06,1,.88;poly=#74ACDF,.5,.22,.68,.5,.5,.78,.32,.5"},
        {"gw", "h=#FCD116,#009E49;rect=#CE1126,0,0,.33,1;star=K,.165,.5,.12"},
        {"gy", "h=#009E49;tri=W,1;tri=#FCD116,.94;tri=K,.5;tri=#CE1126,.44"},
        {"hk", "h=#DE2910;star=W,.5,.5,.28"},
        {"hm",
         "h=#012169;ujackc;star=W,.25,.76,.14;star=W,.75,.28,.07;star=W,.64,.55,.07;star=W,.86,.48,.06;star=W,.75,.84,.07"},
        {"hn",
         "h=#0073CF,W,#0073CF;star=#0073CF,.5,.5,.07;star=#0073CF,.38,.42,.06;star=#0073CF,.62,.42,.06;star=#0073CF,.38,.58,.06;star=#0073CF,.62,.58,.06"},
        {"hr", "h=#FF0000,W,#171796;checker=.5,.46,.28"},
        {"ht", "h=#00209F,#D21034;rect=W,.38,.32,.24,.36"},
        {"hu", "h=#CD2A3E,W,#436F4D"},
        {"id", "h=#FF0000,W"},
        {"ie", "v=#169B62,W,#FF883E"},
        {"il", "h=W*2,#0038B8*1,W*6,#0038B8*1,W*2;hexagram=#0038B8,.5,.5,.2,.035"},
        {"im", "h=#CF142B;ring=W,.5,.5,.14,.05"},
        {"in", "h=#FF9933,W,#138808;ring=#000080,.5,.5,.11,.025;disc=#000080,.5,.5,.03"},
        {"io", "h=W,#0A2B7A,W,#0A2B7A,W,#0A2B7A,W,#0A2B7A;ujackc"},
        {"iq", "h=#CE1126,W,K;star=#007A3D,.5,.5,.1"},
        {"ir", "h=#239F40,W,#DA0000;disc=#DA0000,.5,.5,.1"},
        {"is", "nordic=#02529C,W,#DC1E35"},
        {"it", "v=#009246,W,#CE2B37"},
        {"je", "h=W;saltire=#CF142B,.12"},
        {"jm", "xquad=#009B3A,K;saltire=#FED100,.13"},
        {"jo", "h=K,W,#007A3D;tri=#CE1126,.5;star=W,.17,.5,.08"},
        {"jp", "h=W;disc=#BC002D,.5,.5,.3"},
        {"ke", "h=K*6,W*1,#BB0000*6,W*1,#006600*6;poly=#BB0000,.5,.1,.6,.5,.5,.9,.4,.5"},
        {"kg", "h=#E8112D;disc=#FFEF00,.5,.5,.22;disc=#E8112D,.5,.5,.13"},
        {"kh", "h=#032EA1*1,#E00025*2,#032EA1*1;rect=W,.4,.38,.2,.24"},
        {"ki", "h=#CE1126,#003F87;disc=#FCD116,.5,.48,.14"},
        {"km", "h=#FFC61E,W,#CE1126,#3A75C4;tri=#3D8E33,.4;crescent=W,.14,.5,.17"},
        {"kn", "diag=#009E49,#CE1126;band=#FCD116,.36;band=K,.24"},
        {"kp", "h=#024FA2*1,W*.2,#ED1C27*3,W*.2,#024FA2*1;disc=W,.35,.5,.2;star=#ED1C27,.35,.5,.18"},
        {"kr", "kr"},
        {"kw", "h=#007A3D,W,#CE1126;poly=K,0,0,.25,.333,.25,.667,0,1"},
        {"ky", "h=#012169;ujackc;disc=W,.72,.5,.16"},
        {"kz", "h=#00AFCA;disc=#FEC50C,.5,.45,.16;rect=#FEC50C,.08,.1,.04,.8"},
        {"la", "h=#CE1126*1,#002868*2,#CE1126*1;disc=W,.5,.5,.2"},
        {"lb", "h=#ED1C24*1,W*2,#ED1C24*1;poly=#00A651,.5,.28,.64,.68,.36,.68"},
        {"lc", "h=#65CFFF;poly=W,.5,.12,.78,.9,.22,.9;poly=K,.5,.22,.72,.9,.28,.9;poly=#FCD116,.5,.5,.74,.9,.26,.9"},
        {"li", "h=#002B7F,#CE1126;disc=#FFD83D,.25,.3,.1"},
        {"lk", "h=#FFB700;rect=#005F56,.05,.1,.14,.8;rect=#FF5B00,.2,.1,.14,.8;rect=#8D153A,.38,.1,.57,.8"},
        {"lr",
         "h=#BF0A30,W,#BF0A30,W,#BF0A30,W,#BF0A30,W,#BF0A30,W,#BF0A30;rect=#002868,0,0,.4,.455;star=W,.2,.23,.13"},
        {"ls", "h=#00209F,W,#009543"},
        {"lt", "h=#FDB913,#006A44,#C1272D"},
        {"lu", "h=#EF3340,W,#00A3E0"},
        {"lv", "h=#9E3039*2,W*1,#9E3039*2"},
        {"ly", "h=#E70013*1,K*2,#239E46*1;crescent=W,.47,.5,.17;star=W,.57,.5,.07"},
        {"ma", "h=#C1272D;pentagram=#006233,.5,.52,.24,.035"},
        {"mc", "h=#CE1126,W"},
        {"md", "v=#0046AE,#FFD200,#CC092F;disc=#B07E55,.5,.5,.14"},
        {"me", "h=#D3AE3B;rect=#C40308,.04,.06,.92,.88;disc=#D3AE3B,.5,.5,.2"},
        {"mf", "v=#002395,W,#ED2939"},
        {"mg", "h=#FC3D32,#007E3A;rect=W,0,0,.33,1"},
        {"mh", "h=#003893;band=#DD7500,.14;band=W,.06;star=W,.2,.28,.12"},
        {"mk", "h=#D20000;rays=#FFE600,.5,.5,8;disc=#FFE600,.5,.5,.18"},
        {"ml", "v=#14B53A,#FCD116,#CE1126"},
        {"mm", "h=#FECB00,#34B233,#EA2839;star=W,.5,.55,.36"},
        {"mn", "v=#C4272F,#015197,#C4272F;rect=#F9CF02,.11,.3,.1,.42"},
        {"mo", "h=#00785E;star=#FBD116,.5,.3,.12;disc=W,.5,.62,.18;rect=#00785E,.3,.7,.4,.2"},
        {"mp", "h=#0071BC;ring=W,.5,.5,.25,.05;star=W,.5,.5,.16"},
        {"mq", "v=#002395,W,#ED2939"},
        {"mr", "h=#D01C1F*1,#00A95C*5,#D01C1F*1;crescent=#FFD700,.5,.52,.26,0,-.35;star=#FFD700,.5,.36,.08"},
        {"ms", "h=#012169;ujackc;disc=#0F8DC4,.72,.5,.16"},
        {"mt", "v=W,#CF142B;rect=#C0C0C0,.06,.06,.12,.18"},
        {"mu", "h=#EA2839,#1A206D,#FFD500,#00A551"},
        {"mv", "h=#D21034;rect=#007E3A,.2,.22,.6,.56;crescent=W,.5,.5,.18"},
        {"mw", "h=K,#CE1126,#339E35;disc=#CE1126,.5,.2,.14"},
        {"mx", "v=#006847,W,#CE1126;disc=#8C6A2B,.5,.5,.12"},
        {"my",
         "h=#CC0001,W,#CC0001,W,#CC0001,W,#CC0001,W,#CC0001,W,#CC0001,W,#CC0001,W;rect=#010066,0,0,.5,.571;crescent=#FFCC00,.2,.285,.2;star=#FFCC00,.33,.285,.1"},
        {"mz", "h=#007168,W*.15,K,W*.15,#FCE100;tri=#D21034,.4;star=#FCE100,.13,.5,.12"},
        {"na", "diag=#003580,#009543;band=W,.36;band=#D21034,.26;disc=#FFCE00,.18,.25,.1"},
        {"nc", "v=#002395,W,#ED2939"},
        {"ne", "h=#E05206,W,#0DB02B;disc=#E05206,.5,.5,.12"},
        {"nf", "v=#007934,W,#007934;poly=#007934,.5,.2,.6,.8,.4,.8"},
        {"ng", "v=#008751,W,#008751"},
        {"ni", "h=#0067C6,W,#0067C6;poly=#C6A15B,.5,.38,.58,.6,.42,.6"},
        {"nl", "h=#AE1C28,W,#21468B"},
        {"no", "nordic=#BA0C2F,W,#00205B"},
        {"np",
         "h=W;poly=#003893,.2,.02,.8,.48,.45,.48,.8,.98,.2,.98;poly=#DC143C,.25,.1,.66,.43,.36,.43,.66,.91,.25,.91;disc=W,.36,.7,.07"},
        {"nr", "h=#002B7F*6,#FFC61E*1,#002B7F*6;star=W,.25,.74,.12"},
        {"nu", "h=#FEDD00;ujackc"},
        {"nz",
         "h=#012169;ujackc;star=#C8102E,.75,.24,.08;star=#C8102E,.66,.48,.07;star=#C8102E,.84,.44,.07;star=#C8102E,.75,.78,.09"},
        {"om", "h=W,#DB161B,#008000;rect=#DB161B,0,0,.3,1"},
        {"pa", "quad=W,#D21034,#005293,W;star=#005293,.25,.25,.12;star=#D21034,.75,.75,.12"},
        {"pe", "v=#D91023,W,#D91023"},
        {"pf", "h=#CE1126*1,W*2,#CE1126*1;disc=#FFCE00,.5,.5,.15"},
        {"pg", "diag=#CE1126,K,1;star=W,.25,.72,.08;disc=#FCD116,.72,.3,.12"},
        {"ph", "h=#0038A8,#CE1126;tri=W,.45;disc=#FCD116,.15,.5,.09"},
        {"pk", "h=#01411C;rect=W,0,0,.25,1;crescent=W,.6,.52,.24,-.3,-.28;star=W,.7,.38,.08"},
        {"pl", "h=W,#DC143C"},
        {"pm", "v=#002395,W,#ED2939"},
        {"pn", "h=#012169;ujackc;disc=#6AB04C,.72,.5,.16"},
        {"pr", "h=#ED0000,W,#ED0000,W,#ED0000;tri=#0050F0,.45;star=W,.15,.5,.13"},
        {"ps", "h=K,W,#007A3D;tri=#CE1126,.4"},
        {"pt", "v=#006600*2,#FF0000*3;disc=#FFE900,.4,.5,.18;disc=#FF0000,.4,.5,.1"},
        {"pw", "h=#4AADD6;disc=#FFDE00,.42,.5,.3"},
        {"py", "h=#D52B1E,W,#0038A8;ring=#0038A8,.5,.5,.1,.02"},
        {"qa",
         "h=#8D1B3D;poly=W,0,0,.3,0,.38,.055,.3,.111,.38,.166,.3,.222,.38,.277,.3,.333,.38,.388,.3,.444,.38,.5,.3,.555,.38,.611,.3,.666,.38,.722,.3,.777,.38,.833,.3,.888,.38,.944,.3,1,0,1"},
        {"re", "v=#002395,W,#ED2939"},
        {"ro", "v=#002B7F,#FCD116,#CE1126"},
        {"rs", "h=#C6363C,#0C4076,W;disc=#C6363C,.3,.45,.13;ring=W,.3,.45,.13,.03"},
        {"ru", "h=W,#0039A6,#D52B1E"},
        {"rw", "h=#00A1DE*2,#FAD201*1,#20603D*1;rays=#E5BE01,.8,.25,12,.17;disc=#E5BE01,.8,.25,.1"},
        {"sa", "h=#006C35;rect=W,.22,.6,.56,.05;rect=W,.3,.32,.4,.12"},
        {"sb",
         "diag=#0051BA,#215B33;band=#FCD116,.1;star=W,.1,.14,.05;star=W,.26,.14,.05;star=W,.18,.28,.05;star=W,.1,.42,.05;star=W,.26,.42,.05"},
        {"sc", "fan=#003F87,#FCD856,#D62828,W,#007A3D"},
        {"sd", "h=#D21034,W,K;tri=#007229,.35"},
        {"se", "nordic=#006AA7,#FECC00"},
        {"sg", "h=#EF3340,W;crescent=W,.2,.25,.15;star=W,.32,.15,.04;star=W,.38,.26,.04;star=W,.28,.34,.04"},
        {"sh", "h=#012169;ujackc;disc=#6AB04C,.72,.5,.16"},
        {"si",
         "h=W,#0000FF,#FF0000;poly=#0000FF,.2,.2,.4,.2,.4,.5,.3,.62,.2,.5;poly=W,.24,.26,.36,.26,.36,.48,.3,.56,.24,.48"},
        {"sj", "nordic=#BA0C2F,W,#00205B"},
        {"sk",
         "h=W,#0B4EA2,#EE1C25;poly=W,.2,.2,.48,.2,.48,.6,.34,.78,.2,.6;poly=#EE1C25,.23,.24,.45,.24,.45,.58,.34,.72,.23,.58;cross=W,.04,.34,.48"},
        {"sl", "h=#1EB53A,W,#0072C6"},
        {"sm", "h=W,#5EB6E4;disc=#F1BF31,.5,.5,.12"},
        {"sn", "v=#00853F,#FDEF42,#E31B23;star=#00853F,.5,.5,.14"},
        {"so", "h=#4189DD;star=W,.5,.5,.24"},
        {"sr", "h=#377E3F*2,W*1,#B40A2D*4,W*1,#377E3F*2;star=#ECC81D,.5,.5,.16"},
        {"ss", "h=K,W*.2,#DA121A,W*.2,#078930;tri=#0F47AF,.35;star=#FCDD09,.12,.5,.12"},
        {"st", "h=#12AD2B,#FFCE00,#12AD2B;tri=#D21034,.3;star=K,.5,.5,.1;star=K,.72,.5,.1"},
        {"sv", "h=#0047AB,W,#0047AB;ring=#FFD700,.5,.5,.1,.03"},
        {"sx", "h=#ED2939,#002B7F;tri=W,.45;disc=#FCD116,.15,.5,.08"},
        {"sy", "h=#CE1126,W,K;star=#007A3D,.35,.5,.1;star=#007A3D,.65,.5,.1"},
        {"sz",
         "h=#3E5EB9*3,#FFD900*1,#B10C0C*6,#FFD900*1,#3E5EB9*3;poly=W,.25,.5,.5,.36,.75,.5,.5,.64;poly=K,.5,.36,.75,.5,.5,.64"},
        {"tc", "h=#012169;ujackc;disc=#FCD116,.72,.5,.16"},
        {"td", "v=#002664,#FECB00,#C60C30"},
        {"tf", "h=#002395;rect=W,0,0,.4,.4;rect=#002395,0,0,.13,.4;rect=#ED2939,.27,0,.13,.4;star=W,.7,.62,.08"},
        {"tg", "h=#006A4E,#FFCE00,#006A4E,#FFCE00,#006A4E;rect=#D21034,0,0,.4,.6;star=W,.2,.3,.15"},
        {"th", "h=#A51931*1,#F4F5F8*1,#2D2A4A*2,#F4F5F8*1,#A51931*1"},
        {"tj", "h=#CC0000*2,W*3,#006600*2;disc=#F8C300,.5,.5,.1"},
        {"tk", "h=#00247D;star=W,.2,.3,.07;star=W,.3,.5,.07;poly=#FED100,.2,.86,.8,.32,.86,.44,.34,.9"},
        {"tl", "h=#DC241F;tri=#FFC726,.5;tri=K,.33;star=W,.12,.5,.1"},
        {"tm", "h=#00843D;rect=#D22630,.15,0,.15,1;crescent=W,.5,.25,.12"},
        {"tn", "h=#E70013;disc=W,.5,.5,.25;crescent=#E70013,.5,.5,.18;star=#E70013,.56,.5,.08"},
        {"to", "h=#C10000;rect=W,0,0,.42,.5;rect=#C10000,.18,.1,.06,.3;rect=#C10000,.09,.22,.24,.06"},
        {"tr", "h=#E30A17;crescent=W,.38,.5,.25;star=W,.53,.5,.1"},
        {"tt", "diag=#CE1126,#CE1126;band=W,.34,1;band=K,.24,1"},
        {"tv",
         "h=#5B97B1;ujackc;star=#FFCE00,.7,.62,.06;star=#FFCE00,.86,.3,.06;star=#FFCE00,.6,.82,.06;star=#FFCE00,.9,.7,.06"},
        {"tw",
         "h=#FE0000;rect=#000095,0,0,.5,.5;rays=W,.25,.25,12,.2;disc=W,.25,.25,.1;disc=#000095,.25,.25,.07;disc=W,.25,.25,.055"},
        {"tz", "diag=#1EB53A,#00A3DD;band=#FCD116,.34;band=K,.24"},
        {"ua", "h=#0057B7,#FFD700"},
        {"ug", "h=K,#FCDC04,#D90000,K,#FCDC04,#D90000;disc=W,.5,.5,.17"},
        {"um", "us"},
        {"us", "us"},
        {"uy",
         "h=W,#0038A8,W,#0038A8,W,#0038A8,W,#0038A8,W;rect=W,0,0,.4,.555;rays=#FCD116,.2,.277,16,.2;disc=#FCD116,.2,.277,.11"},
        {"uz", "h=#0099B5*10,#CE1126*1,W*10,#CE1126*1,#1EB53A*10;crescent=W,.12,.16,.09"},
        {"va", "v=#FFE000,W;disc=#C0A000,.7,.5,.12"},
        {"vc",
         "v=#0072C6*1,#FCD116*2,#009E60*1;poly=#009E60,.4,.35,.46,.5,.4,.65,.34,.5;poly=#009E60,.6,.35,.66,.5,.6,.65,.54,.5;poly=#009E60,.5,.5,.56,.65,.5,.8,.44,.65"},
        {"ve", "h=#FFCC00,#00247D,#CF142B"},
        {"vg", "h=#012169;ujackc;disc=#006129,.72,.5,.16"},
        {"vi", "h=W;poly=#FCD116,.35,.3,.65,.3,.6,.6,.4,.6;rect=#00247D,.44,.32,.12,.2"},
        {"vn", "h=#DA251D;star=#FFFF00,.5,.5,.3"},
        {"vu", "h=#D21034,#009543;tri=#FDCE12,.5;tri=K,.44"},
        {"wf",
         "h=#ED2939;rect=#002395,0,0,.15,.5;rect=W,.15,0,.15,.5;rect=#ED2939,.3,0,.15,.5;rect=W,0,.5,.45,.04;saltire2=W,.7,.5,.2"},
        {"ws", "h=#CE1126;rect=#002B7F,0,0,.5,.5;star=W,.25,.25,.1"},
        {"ye", "h=#CE1126,W,K"},
        {"yt", "v=#002395,W,#ED2939"},
        {"za",
         "h=#E03C31,#001489;poly=W,0,0,.22,0,.55,.4,1,.4,1,.6,.55,.6,.22,1,0,1;poly=#007749,0,.1,.14,.1,.5,.44,1,.44,1,.56,.5,.56,.14,.9,0,.9;tri=#FFB81C,.32;tri=K,.27"},
        {"zm", "h=#198A00;rect=#DE2010,.62,.35,.12,.65;rect=K,.74,.35,.12,.65;rect=#EF7D00,.86,.35,.14,.65"},
        {"zw", "h=#006400,#FFD200,#D40000,K,#D40000,#FFD200,#006400;tri=W,.45;star=#D40000,.15,.5,.1"},
    };
    // The map is static, so the references into it that addFlags captures stay valid until the
    // program ends. Returning a copy would leave them dangling.
    return r;
}

// Text that is neither W, K nor a "#" value becomes magenta, so a mistyped colour shows in the
// picture. After "#", text that is not a hexadecimal number makes stoul throw.
Color parseColor(const std::string& s) {
    if (s == "W") return pal::white;
    if (s == "K") return rgb(0x111111);
    if (!s.empty() && s[0] == '#') return rgb(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
    return rgb(0xFF00FF);
}

// An empty string gives an empty list, and a separator at the very end adds no empty item. Two
// separators in a row do give an empty item.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    return out;
}

// A missing argument takes the fallback, which is how recipes leave out optional values. An
// argument that is present but is not a number makes stof throw.
float num(const std::vector<std::string>& a, size_t i, float fallback = 0) {
    return i < a.size() ? std::stof(a[i]) : fallback;
}

void unionJack(Canvas& c, float x, float y, float w, float h) {
    // Drawn on a canvas of its own because the diagonals run past the corners. Painted straight
    // onto the flag, the small version in the upper left quarter would spill into the rest.
    Canvas j(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    const Color blue = rgb(0x012169), red = rgb(0xC8102E), white = pal::white;
    j.fillRect(0, 0, w, h, blue);
    // The ends lie 10% outside the rectangle, so the corners are crossed at full thickness. Both
    // white diagonals come before the red ones; otherwise the second white would cut through the
    // first red.
    j.line(-w * 0.1f, -h * 0.1f, w * 1.1f, h * 1.1f, h * 0.2f, white);
    j.line(-w * 0.1f, h * 1.1f, w * 1.1f, -h * 0.1f, h * 0.2f, white);
    j.line(-w * 0.1f, -h * 0.1f, w * 1.1f, h * 1.1f, h * 0.066f, red);
    j.line(-w * 0.1f, h * 1.1f, w * 1.1f, -h * 0.1f, h * 0.066f, red);
    // The upright cross covers the diagonals where they meet. White is a third of the height wide
    // and red a fifth, so a white edge of about 0.067 of the height stays on both sides of the
    // red.
    j.fillRect(w / 2 - h * 0.167f, 0, h * 0.333f, h, white);
    j.fillRect(0, h * 0.333f, w, h * 0.333f, white);
    j.fillRect(w / 2 - h * 0.1f, 0, h * 0.2f, h, red);
    j.fillRect(0, h * 0.4f, w, h * 0.2f, red);
    c.draw(j, x, y);
}

// Runs the steps of one recipe on a canvas of kW x kH. Each step is split into its name and
// arguments, and the chain of branches below picks the drawing. A name that matches no branch
// draws nothing.
void drawRecipe(Canvas& f, const std::string& recipe) {
    // W and H are the flag's sizes here; the W inside a recipe is a colour and is handled by
    // parseColor.
    const float W = kW, H = kH;
    for (const std::string& step : split(recipe, ';')) {
        // Steps such as "us" or "ujackc" have no "=". The position is then npos, so op becomes the
        // whole step and the argument list stays empty.
        const size_t eq = step.find('=');
        const std::string op = step.substr(0, eq);
        const std::vector<std::string> a =
            eq == std::string::npos ? std::vector<std::string>{} : split(step.substr(eq + 1), ',');
        // Looked up only when a branch asks for it, so steps without a colour work. at() throws if
        // a recipe leaves out a colour that its step needs.
        auto col = [&](size_t i) { return parseColor(a.at(i)); };
        if (op == "h" || op == "v") {
            // The weights have to be summed before the first band can be sized, so the bands are
            // collected first and painted afterwards.
            std::vector<std::pair<Color, float>> bands;
            float total = 0;
            for (const auto& s : a) {
                const size_t star = s.find('*');
                // A band without "*" weighs 1. "#AA151B*1,#F1BF00*2,#AA151B*1" adds up to 4, so on
                // a height of 44 the bands are 11, 22 and 11 high.
                const float weight = star == std::string::npos ? 1.0f : std::stof(s.substr(star + 1));
                bands.emplace_back(parseColor(s.substr(0, star)), weight);
                total += weight;
            }
            float pos = 0;
            for (const auto& [color, weight] : bands) {
                const float len = (op == "h" ? H : W) * weight / total;
                // Overlap by half a pixel so band seams never show the background.
                if (op == "h")
                    f.fillRect(0, pos, W, len + 0.5f, color);
                else
                    f.fillRect(pos, 0, len + 0.5f, H, color);
                // Moves on by the exact length without the half pixel of overlap; otherwise the
                // later bands would drift out of place.
                pos += len;
            }
        } else if (op == "nordic") {
            f.fillRect(0, 0, W, H, col(0));
            // The upright sits left of the middle, at 0.36 of the width (about 24.5 of 68), while
            // the horizontal bar is centred.
            const float cx = W * 0.36f, cy = H / 2;
            f.fillRect(cx - H * 0.1f, 0, H * 0.2f, H, col(1));
            f.fillRect(0, cy - H * 0.1f, W, H * 0.2f, col(1));
            // With a third colour, a cross half as wide goes on top, so the second colour remains
            // as an edge of 2.2 pixels on either side.
            if (a.size() > 2) {
                f.fillRect(cx - H * 0.05f, 0, H * 0.1f, H, col(2));
                f.fillRect(0, cy - H * 0.05f, W, H * 0.1f, col(2));
            }
        } else if (op == "cross") {
            // The second argument is the thickness and the optional third the length of the arms.
            // ".2,.6" gives a free-standing cross 8.8 thick and 26.4 long; without a length the
            // bars reach the edges of the flag.
            const float t = num(a, 1, 0.2f) * H;
            const float len = num(a, 2, 0) * H;
            if (len > 0) {
                f.fillRect(W / 2 - t / 2, H / 2 - len / 2, t, len, col(0));
                f.fillRect(W / 2 - len / 2, H / 2 - t / 2, len, t, col(0));
            } else {
                f.fillRect(W / 2 - t / 2, 0, t, H, col(0));
                f.fillRect(0, H / 2 - t / 2, W, t, col(0));
            }
        } else if (op == "saltire") {
            // Corner to corner, with the ends 10% outside the flag so that the cut ends of the
            // lines do not show.
            const float t = num(a, 1, 0.15f) * H;
            f.line(-W * 0.1f, -H * 0.1f, W * 1.1f, H * 1.1f, t, col(0));
            f.line(-W * 0.1f, H * 1.1f, W * 1.1f, -H * 0.1f, t, col(0));
        } else if (op == "saltire2") {
            // A small X around a given centre. r is taken from the height for both directions,
            // which keeps the arms at 45 degrees; the thickness is fixed at 0.07 of the height.
            const float cx = num(a, 1) * W, cy = num(a, 2) * H, r = num(a, 3) * H;
            f.line(cx - r, cy - r, cx + r, cy + r, H * 0.07f, col(0));
            f.line(cx - r, cy + r, cx + r, cy - r, H * 0.07f, col(0));
        } else if (op == "tri") {
            // The depth is a fraction of the width, unlike most sizes: 0.5 puts the tip at 34, the
            // middle of the flag, and 1 puts it on the right edge.
            const float d = num(a, 1, 0.4f) * W;
            f.fillPolygon({0, 0, d, H / 2, 0, H}, col(0));
        } else if (op == "quad") {
            // The colours go top left, top right, bottom left, bottom right. The earlier fields
            // reach half a pixel over the middle, and the later ones paint over that, so no gap
            // shows between them.
            f.fillRect(0, 0, W / 2 + 0.5f, H / 2 + 0.5f, col(0));
            f.fillRect(W / 2, 0, W / 2, H / 2 + 0.5f, col(1));
            f.fillRect(0, H / 2, W / 2 + 0.5f, H / 2, col(2));
            f.fillRect(W / 2, H / 2, W / 2, H / 2, col(3));
        } else if (op == "xquad") {
            // The first colour stays visible at the top and bottom, and the second fills the left
            // and right triangles, which meet in the centre.
            f.fillRect(0, 0, W, H, col(0));
            f.fillPolygon({0, 0, W / 2, H / 2, 0, H}, col(1));
            f.fillPolygon({W, 0, W / 2, H / 2, W, H}, col(1));
        } else if (op == "diag") {
            // The optional third argument picks the direction of the split. Without it the edge
            // climbs from the bottom left to the top right; with a value above 0 it falls from the
            // top left to the bottom right.
            const bool flip = num(a, 2, 0) > 0;
            // The second colour covers the whole flag first and the first colour goes over the
            // upper triangle, so there is no seam along the diagonal.
            f.fillRect(0, 0, W, H, col(1));
            if (flip)
                f.fillPolygon({0, 0, W, 0, W, H}, col(0));
            else
                f.fillPolygon({0, 0, W, 0, 0, H}, col(0));
        } else if (op == "band") {
            // The third argument means the same direction as in "diag", so a band can follow the
            // edge of a split. Two bands give a border: 0.34 under 0.24 leaves 0.05 of the height,
            // 2.2 pixels, on both sides.
            const float t = num(a, 1, 0.3f) * H;
            if (num(a, 2, 0) > 0)
                f.line(-W * 0.1f, -H * 0.1f, W * 1.1f, H * 1.1f, t, col(0));
            else
                f.line(-W * 0.1f, H * 1.1f, W * 1.1f, -H * 0.1f, t, col(0));
        } else if (op == "disc") {
            // The radius comes from the height alone, so the disc stays round on a flag that is
            // wider than high. ".5,.5,.3" is a radius of 13.2 around (34, 22).
            f.fillCircle(num(a, 1) * W, num(a, 2) * H, num(a, 3) * H, col(0));
        } else if (op == "ring") {
            // The fourth number is the thickness of the ring, again a fraction of the height.
            f.strokeCircle(num(a, 1) * W, num(a, 2) * H, num(a, 3) * H, num(a, 4) * H, col(0));
        } else if (op == "star") {
            // The inner corners lie at 0.4 of the outer radius, slightly fatter than a true
            // five-pointed star, which would have 0.382.
            const float r = num(a, 3) * H;
            f.fillPolygon(starPoints(num(a, 1) * W, num(a, 2) * H, r, r * 0.4f), col(0));
        } else if (op == "crescent") {
            // A disc with a smaller disc cut out of it. With a radius of 0.25 the outer one is 11
            // pixels and the cutting one, 0.82 of that, about 9.
            const float cx = num(a, 1) * W, cy = num(a, 2) * H, r = num(a, 3) * H;
            // The shift of the cutting disc, in units of the radius. By default it goes 0.35 to
            // the right, so the crescent opens to the right; "0,-.35" makes it open upwards. A
            // shift shorter than 0.18 would leave a closed ring, because the small disc would lie
            // wholly inside the large one.
            const float ox = num(a, 4, 0.35f), oy = num(a, 5, 0);
            f.fill(sdfSubtract(sdfCircle(cx, cy, r), sdfCircle(cx + ox * r, cy + oy * r, r * 0.82f)), col(0), 0.5f,
                   {cx - r, cy - r, cx + r, cy + r});
        } else if (op == "rect") {
            // The last two numbers are width and height, not the opposite corner: "0,0,.27,1" is a
            // full-height strip along the left edge.
            f.fillRect(num(a, 1) * W, num(a, 2) * H, num(a, 3) * W, num(a, 4) * H, col(0));
        } else if (op == "poly") {
            std::vector<float> pts;
            // The points start at index 1, after the colour. The bound i + 1 keeps the pair inside
            // the list, so a lone number at the end is ignored.
            for (size_t i = 1; i + 1 < a.size(); i += 2) {
                pts.push_back(std::stof(a[i]) * W);
                pts.push_back(std::stof(a[i + 1]) * H);
            }
            f.fillPolygon(pts, col(0));
        } else if (op == "rays") {
            const float cx = num(a, 1) * W, cy = num(a, 2) * H;
            const int n = static_cast<int>(num(a, 3, 8));
            // Without a length the rays get the full width, 68. From the middle that is more than
            // the 40.5 to a corner, so they run off the flag on all sides.
            const float len = a.size() > 4 ? num(a, 4) * H : W;
            for (int i = 0; i < n; ++i) {
                // The first ray points to the right and the others follow at equal steps round the
                // full circle.
                const float ang = static_cast<float>(i) * 2 * 3.14159265f / static_cast<float>(n);
                // Half the opening angle of a ray. With 8 rays the step is 45 degrees and the ray
                // is 20.25 wide, so the gaps come out a little wider than the rays.
                const float spread = 3.14159265f / static_cast<float>(n) * 0.45f;
                f.fillPolygon({cx, cy, cx + std::cos(ang - spread) * len, cy + std::sin(ang - spread) * len,
                               cx + std::cos(ang + spread) * len, cy + std::sin(ang + spread) * len},
                              col(0));
            }
        } else if (op == "pentagram") {
            // 0.382 is the ratio of inner to outer radius in a regular pentagram, where the edges
            // on opposite sides of a point line up. Only the outline is drawn, with the fourth
            // number as its thickness.
            const float r = num(a, 3) * H;
            f.fill(sdfOutline(sdfPolygon(starPoints(num(a, 1) * W, num(a, 2) * H, r, r * 0.382f)), num(a, 4) * H),
                   col(0), 0.5f, {0, 0, W, H});
        } else if (op == "hexagram") {
            // Two outlined triangles on the same centre make the six-pointed star. Each is filled
            // on its own, so both outlines stay whole where they cross.
            const float cx = num(a, 1) * W, cy = num(a, 2) * H, r = num(a, 3) * H, t = num(a, 4) * H;
            for (int k = 0; k < 2; ++k) {
                std::vector<float> tri;
                for (int i = 0; i < 3; ++i) {
                    // y grows downwards, so -90 degrees is the upper tip of the first triangle;
                    // the second starts at 90 and points down.
                    const float ang = (k == 0 ? -90.0f : 90.0f) + static_cast<float>(i) * 120.0f;
                    tri.push_back(cx + r * std::cos(ang * 3.14159265f / 180));
                    tri.push_back(cy + r * std::sin(ang * 3.14159265f / 180));
                }
                f.fill(sdfOutline(sdfPolygon(tri), t), col(0), 0.5f, {0, 0, W, H});
            }
        } else if (op == "checker") {
            // This step has no colour argument, so its numbers start at index 0 and not at 1 as in
            // the other shapes.
            const float cx = num(a, 0) * W, cy = num(a, 1) * H, s = num(a, 2) * H;
            // Five by five squares around the centre. A size of 0.28 is 12.3 pixels, or about 2.5
            // for a square. The four corners are red, since r + k is even there.
            const float cell = s / 5;
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 5; ++k)
                    f.fillRect(cx - s / 2 + static_cast<float>(k) * cell, cy - s / 2 + static_cast<float>(r) * cell,
                               cell + 0.3f, cell + 0.3f, (r + k) % 2 ? pal::white : rgb(0xFF0000));
        } else if (op == "leaf") {
            const float cx = num(a, 1) * W, cy = num(a, 2) * H, s = num(a, 3) * H;
            // The outline as x, y pairs around (0, 0), from the top tip down the right side, round
            // the stem and up the left. The left half mirrors the right, so a moved point needs
            // its partner moved too.
            const std::vector<float> unit = {0,     -1,    .18f,  -.6f, .38f,  -.7f,  .3f,  -.25f, .75f,  -.45f, .62f,
                                             -.15f, .85f,  -.05f, .5f,  .25f,  .55f,  .42f, .06f,  .32f,  .06f,  .8f,
                                             -.06f, .8f,   -.06f, .32f, -.55f, .42f,  -.5f, .25f,  -.85f, -.05f, -.62f,
                                             -.15f, -.75f, -.45f, -.3f, -.25f, -.38f, -.7f, -.18f, -.6f};
            std::vector<float> pts;
            for (size_t i = 0; i + 1 < unit.size(); i += 2) {
                // A unit is s pixels. With a size of 0.3 that is 13.2, so the leaf reaches 13.2
                // above its centre and 10.6 below it, where the stem ends.
                pts.push_back(cx + unit[i] * s);
                pts.push_back(cy + unit[i + 1] * s);
            }
            f.fillPolygon(pts, col(0));
        } else if (op == "fan") {
            // One wedge for each colour. The list below has six points and so five sections, which
            // makes five colours the limit; more would read past its end.
            const int n = static_cast<int>(a.size());
            // Rays from the bottom-left corner, sweeping from the top edge to the right edge.
            std::vector<std::pair<float, float>> edge = {{0, 0}, {W / 3, 0}, {W * 2 / 3, 0},
                                                         {W, 0}, {W, H / 2}, {W, H}};
            for (int i = 0; i < n; ++i) {
                const auto& p0 = edge[static_cast<size_t>(i)];
                const auto& p1 = edge[static_cast<size_t>(i + 1)];
                // All the wedges share the bottom left corner. The outer points are pushed half a
                // pixel outwards so that neighbours overlap; the first wedge starts at the edge
                // and needs no push to the left.
                f.fillPolygon({0, H, p0.first - (i == 0 ? 0 : 0.5f), p0.second, p1.first + 0.5f, p1.second + 0.5f},
                              col(static_cast<size_t>(i)));
            }
        } else if (op == "ujack") {
            unionJack(f, 0, 0, W, H);
        } else if (op == "ujackc") {
            // The small version fills the upper left quarter, 34 x 22, over the ground painted by
            // the step before it. Shapes listed after it go on top.
            unionJack(f, 0, 0, W / 2, H / 2);
        } else if (op == "us") {
            // Even stripes are red, so the first and the last of the thirteen are both red.
            for (int i = 0; i < 13; ++i)
                f.fillRect(0, static_cast<float>(i) * H / 13, W, H / 13 + 0.5f, i % 2 ? pal::white : rgb(0xB22234));
            // The blue field is seven stripes high, about 23.7 pixels, so its lower edge falls
            // exactly on the border between two stripes.
            const float cw = W * 0.4f, ch = H * 7 / 13;
            f.fillRect(0, 0, cw, ch, rgb(0x3C3B6E));
            // Simplified to 30 dots in five rows of six. The 0.5 puts each dot in the middle of
            // its share of the field, which leaves equal margins; at this size a dot is about one
            // pixel in radius.
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 6; ++k)
                    f.fillCircle(cw * (static_cast<float>(k) + 0.5f) / 6, ch * (static_cast<float>(r) + 0.5f) / 5,
                                 H * 0.022f, pal::white);
        } else if (op == "kr") {
            f.fillRect(0, 0, W, H, pal::white);
            const float cx = W / 2, cy = H / 2, r = H * 0.25f;
            const Color red = rgb(0xCD2E3A), blue = rgb(0x0047A0);
            // The whole disc is painted blue first and the red shape is laid over it. Blue stays
            // where the red is cut away: in the lower half and in the small circle on the right.
            f.fill(sdfCircle(cx, cy, r), blue, 0.5f, {0, 0, W, H});
            // The red upper half with the two small swirl circles.
            f.fill(sdfUnion(sdfSubtract(sdfIntersect(sdfCircle(cx, cy, r), sdfRoundRect(cx - r, cy - r, 2 * r, r, 0)),
                                        sdfCircle(cx + r / 2, cy, r / 2)),
                            sdfCircle(cx - r / 2, cy, r / 2)),
                   red, 0.5f, {0, 0, W, H});
            f.fill(sdfSubtract(sdfCircle(cx + r / 2, cy, r / 2), sdfRoundRect(cx - r, cy - r, 2 * r, r, 0)), blue, 0.5f,
                   {0, 0, W, H});
            const Color k = rgb(0x111111);
            // Centres of the four bar groups as fractions of the flag, placed symmetrically around
            // the middle. None lies on the centre itself, so the distance they are divided by is
            // not zero.
            const float corners[4][2] = {{0.2f, 0.22f}, {0.8f, 0.22f}, {0.2f, 0.78f}, {0.8f, 0.78f}};
            for (const auto& corner : corners) {
                const float px = corner[0] * W, py = corner[1] * H;
                const float len = std::hypot(px - cx, py - cy);
                // u points from the centre of the flag to the group and v is at right angles to
                // it. For the group at the top left, u is about (-0.86, -0.52).
                const float ux = (px - cx) / len, uy = (py - cy) / len, vx = -uy, vy = ux;
                // Three bars, one on the group's centre and one on either side of it along u.
                for (int b = -1; b <= 1; ++b) {
                    // The bars are 2.64 pixels apart and 1.76 thick, which leaves a gap of 0.88. A
                    // thicker bar or a smaller step would soon run them together.
                    const float step = H * 0.06f, half = H * 0.1f;
                    const float bx = px + ux * static_cast<float>(b) * step,
                                by = py + uy * static_cast<float>(b) * step;
                    // The bar runs along v, so it lies across the line to the centre, and half on
                    // either side gives it a length of 8.8.
                    f.line(bx - vx * half, by - vy * half, bx + vx * half, by + vy * half, H * 0.04f, k);
                }
            }
        } else if (op == "gl") {
            // The white half reaches half a pixel over the middle and the red half then covers
            // that, so the background cannot show between them.
            f.fillRect(0, 0, W, H / 2 + 0.5f, pal::white);
            f.fillRect(0, H / 2, W, H / 2, rgb(0xD00C33));
            const float cx = W * 0.37f, cy = H / 2, r = H * 0.3f;
            // The disc swaps the colours of the ground: its upper half is red on white and its
            // lower half white on red. Both halves use the same circle cut at H / 2, so they meet
            // on the line between the bands.
            f.fill(sdfIntersect(sdfCircle(cx, cy, r), sdfRoundRect(0, 0, W, H / 2, 0)), rgb(0xD00C33), 0.5f,
                   {0, 0, W, H});
            f.fill(sdfIntersect(sdfCircle(cx, cy, r), sdfRoundRect(0, H / 2, W, H / 2, 0)), pal::white, 0.5f,
                   {0, 0, W, H});
        }
    }
}

// The sign for an unknown country: a globe on grey.
void unknownCountry(Canvas& f) {
    f.fillRect(0, 0, kW, kH, Paint::vertical(0, rgb(0xE9ECF3), kH, rgb(0xC9CEDB)));
    // A radius of 0.32 of the height is about 14 pixels, which keeps the globe clear of the upper
    // and lower edge.
    const float cx = kW / 2, cy = kH / 2, r = kH * 0.32f;
    f.strokeCircle(cx, cy, r, 2.5f, pal::slate);
    // The corner radius is half the width of this box, so its ends become half circles and the
    // outline reads as a meridian touching the globe at the top and bottom.
    f.fill(sdfOutline(sdfRoundRect(cx - r * 0.45f, cy - r, r * 0.9f, 2 * r, r * 0.45f), 2), pal::slate);
    // The equator and the middle meridian run exactly from rim to rim, so they end in the thicker
    // line of the circle.
    f.line(cx - r, cy, cx + r, cy, 2, pal::slate);
    f.line(cx, cy - r, cx, cy + r, 2, pal::slate);
}

// A drawing made into a flag: soft wave shading, rounded corners, a shadow and a thin edge.
void flagPicture(Canvas& c, const std::function<void(Canvas&)>& drawing) {
    // The flag gets a canvas of its own without the margin. Recipes can then count from (0, 0),
    // and whatever they paint past the edge is cut off and does not land in the margin.
    Canvas f(static_cast<int>(kW), static_cast<int>(kH));
    drawing(f);
    // Runs from a faint white at the top left to a faint black at the bottom right. It goes over
    // the finished drawing, so flags get the same light whatever their colours.
    f.fill(sdfRoundRect(0, 0, kW, kH, 0), Paint::linear(0, 0, rgb(0xFFFFFF, 0.18f), kW, kH, rgb(0x000000, 0.10f)));
    // Follows the drawing and the shading, so both get the rounded corners. Anything painted on f
    // afterwards could fill the corners again.
    f.clipTo(sdfRoundRect(0, 0, kW, kH, 5));
    // The shadow belongs on the outer canvas and before the flag: drawn after it, it would darken
    // the picture. Its shape uses the same place, size and corner radius as the flag drawn next.
    c.shadow(sdfRoundRect(2, 2, kW, kH, 5), 0, 1.5f, 1.5f, rgb(0x101633, 0.35f));
    c.draw(f, 2, 2);
    // Half a pixel inside the flag's edge, with the corner radius reduced from 5 to 4.5 to match.
    // The translucent line keeps white flags visible on a light ground.
    c.strokeRoundRect(2.5f, 2.5f, kW - 1, kH - 1, 4.5f, 1.0f, rgb(0x101633, 0.25f));
}

}  // namespace

// Registers one picture for each recipe, in the order of the codes, plus the one for an unknown
// country. The functions hold references to the recipe strings and not copies, so they rely on
// recipes() returning its one lasting map.
void addFlags(Pack& pack) {
    // The recipes hold every ISO 3166-1 alpha-2 code.
    for (const auto& [code, recipe] : recipes()) {
        // Captured through a reference of its own: clang 14 cannot capture a structured binding.
        pack.image("nationflag/" + code + ".png", kFlagW, kFlagH,
                   [&drawn = recipe](Canvas& c) { flagPicture(c, [&drawn](Canvas& f) { drawRecipe(f, drawn); }); });
    }
    // unknownCountry already has the form that flagPicture expects, so it is passed directly and
    // gets the same shading, corners and shadow as the real flags.
    pack.image("nationflag/none.png", kFlagW, kFlagH, [](Canvas& c) { flagPicture(c, unknownCountry); });
}

}  // namespace assetgen
