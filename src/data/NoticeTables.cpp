// Notice texts, one table of eleven messages per language, UTF-8.
// Message order: 0 close game, 1 leave game, 2 data saved, 3 restart, 4 try again,
// 5 saved game, 6 continue, 7 ten stars needed, 8 thirty stars needed, 9 review request,
// 10 game center login.
#include "data/NoticeTables.h"

namespace notice {

// The header's extern declarations give these const arrays external linkage; without that include
// each would be local to this file and noticeLanguageFor could not link to it. Entries are
// positional: a missing string still compiles, moves the later messages up by one and leaves a
// null pointer in slot 10, while a twelfth is a compile error. The 10 and 30 in messages 7 and 8
// are plain text equal to kHardUnlockStars and kMasterUnlockStars, so a changed threshold needs an
// edit in every table.
const NoticeMessages strEnglish = {
    "Are you sure you want to close the game?",
    "Are you sure you want to leave this game?",
    "(The current data will be saved.)",
    "Restart?",
    "Try again?",
    "You have a saved game.",
    "Continue?",
    "★10 acquisition needs.",
    "★30 acquisition needs.",
    "Did you enjoy the game ?\nPlease review if you liked the game",
    "Requires game center login.\nLogin to the game center\n in iPhone settings",
};

// Index 1, paired with font size 20. A comma lost between two strings would join them into one
// message and shift the rest, with no compile error.
const NoticeMessages strKorean = {
    "게임을 종료 하시겠습니까 ?",
    "게임을 나가시겠습니까?",
    "(현재 데이터가 저장됩니다.)",
    "게임을 다시 시작하시겠습니까 ?",
    "재도전 하시겠습니까 ?",
    "중간저장된 데이터가 있습니다.",
    "이어하시겠습니까 ?",
    "★10 개를 획득해 주세요.",
    "★30 개를 획득해 주세요.",
    "재미있게 즐기셨나요?\n재미있었다면 평가 부탁드려요",
    "게임센터 로그인이 필요합니다.\n아이폰 설정에 있는\n게임센터에 로그인 해주세요",
};

// Index 2, size 20. Kana, kanji and the full-width marks take three UTF-8 bytes each, so byte
// length says little about width on screen.
const NoticeMessages strJapanese = {
    "ゲームを終了しますか？",
    "ゲームから退場しますか？",
    "(現在のデータが保存され。)",
    "ゲームを再び始めますか？",
    "再チャレンジしますか？",
    "データーがありますが。",
    "続行しますか？",
    "★10取得ニーズ。",
    "★30取得ニーズ。",
    "楽しくプレーましたか？\nもしよろしければ、評価お願い致します。",
    "ゲームセンターへのログインが必要です。\niPhoneの設定から\nゲームセンターへログインしてください。",
};

// Index 3, size 20. Message 9 is split into three lines here, where the English one has two, so
// line counts differ between languages.
const NoticeMessages strChineseTW = {
    "要結束遊戲嗎？",
    "要離開遊戲嗎？",
    "(當前的數據將被保存。)",
    "要重新開始遊戲嗎？",
    "要再挑戰一次嗎？",
    "有中间保存的数据",
    "繼續嗎？",
    "★10個請獲取",
    "★30個請獲取",
    "玩得還開心嗎？\n喜歡這個遊戲的話，\n就去幫我們評個分吧！",
    "您必須先登入遊戲中心，\n請至iPhone中的\n遊戲中心登入。",
};

// Index 4, the first of the languages shown at size 15. Message 9 takes three lines.
const NoticeMessages strSpanish = {
    "¿Estás seguro de que quiere cerrar el juego?",
    "¿Estás seguro de que quiere salir del juego?",
    "(Se guardarán los datos actuales.)",
    "Reanudar?",
    "¿Desea intentarlo de nuevo?",
    "Tiene un juego guardado.",
    "¿Desea continuar?",
    "★10 necesidades de adquisición.",
    "★30 necesidades de adquisición.",
    "¿Ha disfrutado del juego?\nPor favor, evalúelo\nsi le ha gustado",
    "Requiere que inicie sesión en el game center.\nInicie sesión en el game center\n en las opciones de iPhone.",
};

// Index 5, size 15. Cyrillic letters take two UTF-8 bytes each, so a limit counted in bytes would
// be reached at about half the letters.
const NoticeMessages strRussian = {
    "Вы уверены, что хотите закрыть игру?",
    "Вы уверены, что хотите покинуть эту игру?",
    "(Текущие данные будут сохранены.)",
    "Перезапуск?",
    "Вы хотите попробовать еще раз?",
    "У вас есть промежуточно сохраненные данные.",
    "Хотите продолжить?",
    "★10 потребности приобретения.",
    "★30 потребности приобретения.",
    "Понравилась игра?\nОцените игру, если понравилось.",
    "Необходим вход в игровой центр.\n Войдите в игровой центр\n в настройках iPhone.",
};

// Index 6, size 15. Spaces beside a line break belong to the string and reach whatever draws it.
const NoticeMessages strPortuguese = {
    "Tem certeza de que deseja fechar o jogo?",
    "Tem certeza de que deseja sair do jogo?",
    "(Os dados atuais serão salvos.)",
    "Reiniciar?",
    "Deseja tentar novamente?",
    "Você tiver um jogo salvo.",
    "Continuar?",
    "★10 necessidades de aquisição.",
    "★30 necessidades de aquisição.",
    "Divertiu o jogo? \n Por favor, comente se você\n gostou do jogo.",
    "Requer o acesso de centro de jogo.\n Acessar no cento de jogo\n no configurações do iPhone.",
};

// Index 7, size 15. Messages 0 and 1 carry a line break of their own, unlike those in the tables
// above, so the two exit questions can be two lines high.
const NoticeMessages strGerman = {
    "Bist du sicher, dass du das\n Spiel schließen willst?",
    "Bist du sicher, dass du das\n Spiel verlassen möchtest?",
    "(Die aktuellen Daten werden gespeichert.)",
    "Neustart?",
    "Möchtest du es erneut versuchen?",
    "Sie haben ein gespeichertes Spiel.",
    "Fortsetzen?",
    "★10 Anschaffungsbedarf.",
    "★30 Anschaffungsbedarf.",
    "Gefällt dir das Spiel?\nBitte bewerte kurz,\nwenn dir das Spiel gefiel.",
    "Erfordert einloggen ins Game Center.\n Logge dich über die iPhone \nEinstellungen ins Game Center ein.",
};

// Index 8, size 15. Messages 0 and 1 are single lines again; 9 and 10 have three lines each.
const NoticeMessages strFrench = {
    "Voulez-vous fermer le jeu ?",
    "Voulez-vous quitter le jeu ?",
    "(Les données actuelles seront sauvegardées.)",
    "Redémarrage?",
    "Voulez-vous réessayer ?",
    "Vous avez une partie sauvegardée.",
    "Continuer?",
    "★10 besoins d'acquisition.",
    "★30 besoins d'acquisition.",
    "Avez-vous aimé le jeu ? \nMerci de nous noter si vous \navez aimé le jeu.",
    "Nécessite la connexion à Game Center. \nConnectez-vous au Game Center \ndans les paramètres de l'iPhone.",
};

// Index 9, size 20. It stands apart from the other Chinese table at index 3, because position
// follows the host's numbering and not the script.
const NoticeMessages strChineseCN = {
    "要结束游戏吗？",
    "要离开游戏吗？",
    "",
    "要重新开始游戏吗？",
    "要再挑战一次吗？",
    "已有保存资料。",
    "确定要载入吗？",
    "★10个请获取",
    "★30个请获取",
    "玩得还开心吗？\n喜欢这个游戏的话，\n就去帮我们评个分吧！",
    "您必须先登录游戏中心。/n请在iphone中的游戏中心登录。",
};

// Index 10, size 15. Message 9 has three lines.
const NoticeMessages strItalian = {
    "Vuoi chiudere il gioco?",
    "Vuoi abbandonare il gioco?",
    "",
    "Vuoi riavviare il gioco?",
    "Vuoi provare di nuovo?",
    "Ci sono dati salvati.",
    "Vuoi caricarlo?",
    "★10 bisogno acquisire.",
    "★30 bisogno acquisire.",
    "Ti è piaciuto il gioco ?\nLascia una recensione \nse ti è piaciuto.",
    "Login al centro giochi richiesto.\nEsegui il login al centro giochi \nnelle impostazioni Iphone.",
};

// Index 11, size 15. Thai puts no spaces between words, so wrapping at spaces finds few places to
// break; messages 0, 1 and 4 bring their own line breaks.
const NoticeMessages strThai = {
    "คุณต้องการ\nปิดเกมหรือไม่?",
    "ต้องการออกจาก\nเกมนี้หรือไม่?",
    "",
    "เริ่มเกมใหม่หรือไม่?",
    "ต้องการ\nลองอีกครั้งหรือไม่?",
    "ข้อมูลที่บันทึกไว้ยังมีอยู่",
    "คุณต้องการจะโหลดหรือไม่?",
    "★10ได้มาโปรด",
    "★30ได้มาโปรด",
    "สนุกกับเกมหรือไม่?\nโปรดให้คะแนนเรา\nถ้าคุณชอบเกม",
    "กรุณาเข้าสู่ระบบ\nศูนย์เกมเข้าสู่ระบบ\nศูนย์เกมในการตั้งค่า iPhone",
};

// Index 12, size 15. Messages 0 and 1 are split into two lines, while 4 stays on one.
const NoticeMessages strIndonesian = {
    "Apakah anda yakin ingin \nmenutup permainan ini?",
    "Apakah anda yakin ingin \nmeninggalkan permainan ini?",
    "",
    "Mulai lagi permainan?",
    "Apakah anda ingin mencobanya lagi?",
    "Data yang disimpan aman.",
    "Apakah Anda ingin memuat?",
    "★10 perolehan silahkan.",
    "★30 perolehan silahkan.",
    "Apakah Anda menikmati permainan ? \nSilahkan lihat jika Anda \nmenyukai permainan ",
    "Memerlukan pusat login permainan. \nMasuk ke pusat permainan \ndi pengaturan iPhone.",
};

// Index 13, size 15. Of the two exit questions only message 1 is split, so their heights differ
// within this one language.
const NoticeMessages strVietnamese = {
    "Bạn có muốn kết thúc trò chơi không?",
    "Bạn có chắc chắn muốn thoát \nkhỏi trò chơi không?",
    "",
    "Bạn muốn khởi động lại trò chơi?",
    "Bạn có muốn thử lại không?",
    "Có dữ liệu đã lưu.",
    "Bạn có muốn tải về không?",
    "★10 Acquire vui lòng.",
    "★30 Acquire vui lòng.",
    "Bạn có thích trò chơi không ? \nVui lòng để lại đánh \ngiá nếu bạn thích.",
    "Bạn cần đăng nhập trung tâm trò chơi. \nĐăng nhập trung tâm trò chơi \ntrong Cài đặt Iphone.",
};

// Index 14, size 15. Devanagari takes three UTF-8 bytes per code point and joins vowel signs to
// letters, so cutting a string at a byte count can break a character.
const NoticeMessages strHindi = {
    "क्या आप चाहते है अपना खेल \nबंद करना निश्चत करे?",
    "क्या आप चाहते है यह खेल छोड़ना \nनिश्चत करे?",
    "",
    "खेल पुनः आरंभ करें?",
    "क्या दोबारा कोशिश करना चाहते हैं?",
    "संरक्षित डेटा मौजूद.",
    "क्या आप लोड करेंगे हैं?",
    "★10 अधिग्रहण की जरूरत है।",
    "★30 अधिग्रहण की जरूरत है।",
    "क्या अपने खेल का आनंद लिया ? \nकृपया अगर अच्छा लगा तो समीक्षा करे",
    "आवश्यक है खेल के स्थल पर लोगिन करना. \nया फ़ोन में व्यवस्था से खेल स्थल पर लोगिन करे.",
};

// Index 15, the highest one listed; a table added after it also needs an extern declaration in the
// header and a case in noticeLanguageFor, or its index keeps selecting English.
const NoticeMessages strTurkish = {
    "Oyunu kapatmak istediğinizden \nemin misiniz?",
    "Oyundan ayrılmak istediğinize emin \nmisiniz?",
    "",
    "Oyun yeniden başlasın mı?",
    "Tekrar denemek ister misiniz?",
    "Kaydedilen veri var.",
    "Bunu yüklemek istiyor musunuz?",
    "★10 Edinme gerekir.",
    "★30 Edinme gerekir.",
    "Oyunda eğlendiniz mi? \nEğer oyunu beğendiyseniz lütfen \ndeğerlendirme yapın.",
    "Game Center'a giriş yapmayı gerektirir. \niPhone ayarlarından Game Center'a \nßgiriş yapınız.",
};

}  // namespace notice
