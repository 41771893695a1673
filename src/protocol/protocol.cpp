#include "protocol.h"

#include "model/textcodec.h"

#include <array>
#include <vector>

namespace {

struct ReplyEntry
{
    Reply reply;
    std::u16string_view text;
};

// Texts that peers of the service match or show keep their exact words.
constexpr std::array kReplies = {
    ReplyEntry{Reply::Ready, u"#Server Ready."},
    ReplyEntry{Reply::LoggedIn, u"#You are logged in!!!"},
    ReplyEntry{Reply::WrongLogin, u"!Wrong user / pass!!!"},
    ReplyEntry{Reply::NotLoggedIn, u"!Wrong user / pass."},
    ReplyEntry{Reply::NoDatabase, u"!Databaza neexistuje!"},
    ReplyEntry{Reply::CannotDownload, u"!You cannot download the file."},
    ReplyEntry{Reply::NoSuchFile, u"!File does not exist."},
    ReplyEntry{Reply::MayDownload, u"#You are allowed to download."},
    ReplyEntry{Reply::Sent, u"#File sent successfully."},
    ReplyEntry{Reply::CannotOpen, u"!File couldnt be opened."},
    ReplyEntry{Reply::NoRights, u"!You do not have the rights to modify the file."},
    ReplyEntry{Reply::MayModify, u"#You are allowed to modify the file."},
    ReplyEntry{Reply::CannotCreate, u"!File couldnt be created."},
    ReplyEntry{Reply::Busy, u"!Server je práve zaneprázdnený, skúste sa pripojiť o chvíľu znova."},
    ReplyEntry{Reply::HandedIn, u"#Test bol odovzdaný."},
    ReplyEntry{Reply::HandedInLate, u"#Test bol odovzdaný po čase."},
    ReplyEntry{Reply::ReviewStored, u"#Hodnotenie testu bolo uložené."},
    ReplyEntry{Reply::TestStored, u"#Test študenta bol uložený."},
    ReplyEntry{Reply::AlreadyHandedIn, u"!Test už bol odovzdaný."},
    ReplyEntry{Reply::HandInRunning, u"!Odovzdávanie vášho testu ešte prebieha; počkajte na jeho výsledok."},
    ReplyEntry{Reply::NothingToHandIn, u"!Nemáte pridelený žiadny otvorený test."},
    ReplyEntry{Reply::NoTestDatabase, u"!Databáza testov sa nedá načítať."},
    ReplyEntry{Reply::NotATest, u"!Súbor nie je čitateľný test."},
    ReplyEntry{Reply::NotYours, u"!Test patrí inému študentovi."},
    ReplyEntry{Reply::NotAssigned, u"!Test s týmto číslom vám nebol pridelený."},
    ReplyEntry{Reply::AnswersUnmatched,
               u"!Odpovede sa nedajú priradiť k otázkam testu; test nebol odovzdaný."},
    ReplyEntry{Reply::PointsOutOfRange, u"!Body otázky"},
    ReplyEntry{Reply::NoGradebook, u"!Databáza výsledkov sa nedá otvoriť."},
    ReplyEntry{Reply::NotStored, u"!Súbor sa nepodarilo uložiť."},
    ReplyEntry{Reply::DiskFull, u"!Na disku servera nie je miesto."},
    ReplyEntry{Reply::HandInMissing, u"!Odovzdaný test sa v databáze výsledkov nenašiel."},
    ReplyEntry{Reply::TooLarge, u"!Súbor je príliš veľký."},
};

std::u16string Trim(std::u16string_view text)
{
    const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

std::u16string UpperAscii(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

std::string Line(std::u16string_view text)
{
    return ToCodePage1250(text) + "\r\n";
}

} // namespace

bool ParseCommandLine(std::string_view received, CommandSlots& slots)
{
    // The line ends at a NUL byte, as it always has for the service's peers.
    received = received.substr(0, received.find('\0'));
    const std::u16string text = Trim(FromCodePage1250(received));
    std::vector<std::size_t> blanks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ')
            blanks.push_back(i);
    }
    if (blanks.empty()) {
        if (UpperAscii(text) != kQuit)
            return false;
        slots.command = kQuit;
        return true;
    }
    if (blanks.size() == 1) {
        slots.command = text.substr(0, blanks[0]);
        slots.fileName = text.substr(blanks[0] + 1);
    } else if (blanks.size() == 2) {
        slots.command = text.substr(0, blanks[0]);
        slots.user = text.substr(blanks[0] + 1, blanks[1] - blanks[0] - 1);
        slots.password = text.substr(blanks[1] + 1);
    } else {
        return false;
    }
    slots.command = UpperAscii(slots.command);
    return slots.command == kAuth || slots.command == kFile || slots.command == kSave;
}

std::string AuthLine(std::u16string_view login, std::u16string_view password)
{
    return Line(u"auth " + std::u16string(login) + u" " + std::u16string(password));
}

std::u16string CredentialProblem(std::u16string_view text, CredentialPart part)
{
    const std::u16string what = part == CredentialPart::Login ? u"Prihlasovacie meno" : u"Heslo";
    if (text.size() > kMaxCredentialLength)
        return what + u" je dlhšie ako " + FromUtf8(std::to_string(kMaxCredentialLength)) +
               u" znakov; server ho pri prihlásení neprenesie.";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ')
            return what + u" nesmie obsahovať medzeru: server pri prihlásení oddeľuje meno a heslo medzerou.";
        if (c < 0x20 || c == 0x7F)
            return what + u" nesmie obsahovať riadiaci znak (tabulátor, koniec riadka).";
        const std::u16string_view one =
            text.substr(i, c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() ? 2 : 1);
        if (FromCodePage1250(ToCodePage1250(one)) != one)
            return what + u" obsahuje znak „" + std::u16string(one) +
                   u"“, ktorý server pri prihlásení neprenesie (povolené sú písmená stredoeurópskej "
                   u"abecedy, kódová stránka 1250).";
    }
    return {};
}

std::string FileLine(std::u16string_view name)
{
    return Line(u"file " + std::u16string(name));
}

std::string SaveLine(std::u16string_view name)
{
    return Line(u"save " + std::u16string(name));
}

std::u16string_view ReplyText(Reply reply)
{
    for (const ReplyEntry& entry : kReplies) {
        if (entry.reply == reply)
            return entry.text;
    }
    return u"!";
}

std::string ReplyLine(Reply reply, std::u16string_view detail)
{
    std::u16string text(ReplyText(reply));
    if (!detail.empty())
        text += u" " + std::u16string(detail);
    return Line(text);
}

bool IsSuccessLine(std::string_view line)
{
    return !line.empty() && line.front() == '#';
}

std::optional<Reply> ClassifyReply(std::string_view line)
{
    const std::u16string text = FromCodePage1250(line);
    // The longest text that begins the line: "!Wrong user / pass!!!" before "!Wrong user / pass.".
    std::optional<Reply> found;
    std::size_t length = 0;
    for (const ReplyEntry& entry : kReplies) {
        if (text.starts_with(entry.text) && entry.text.size() > length) {
            found = entry.reply;
            length = entry.text.size();
        }
    }
    return found;
}

std::u16string ReplyWords(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (!line.empty())
        line.remove_prefix(1);
    return FromCodePage1250(line);
}
