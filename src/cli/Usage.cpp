#include "cli/Commands.h"

namespace quillora::cli {

QString usageText() {
    return QStringLiteral(
        "Usage: quillora-cli [--site URL] [--cookies FILE] COMMAND [ARGS...]\n"
        "\n"
        "Reads the member's download history, resource pages and comment threads of the\n"
        "download site and posts star ratings with comments.\n"
        "\n"
        "Options:\n"
        "  --site URL      base address of the download site (default: the real site);\n"
        "                  e.g. the address quillora-sandbox prints\n"
        "  --cookies FILE  a Netscape cookies.txt (as curl and browser exports write it);\n"
        "                  its cookies go with every request whose domain matches\n"
        "  -h, --help      this text\n"
        "\n"
        "Commands:\n"
        "  history                     every page of the download history, as JSON:\n"
        "                              "
        "{\"entries\":[{\"name\",\"type\",\"time\",\"count\",\"points\",\n"
        "                              \"status\",\"link\"},...],\"obtainable\":T}\n"
        "  resource LINK               one resource's page: "
        "{\"matched\":true,\"id\",\"type\",\"icon\",\n"
        "                              \"title\",\"description\"} or {\"matched\":false}\n"
        "  thread ID                   a resource's comment thread: {\"score\":N,\"comments\":\n"
        "                              [{\"time\",\"user\",\"content\"},...]}\n"
        "  post ID LINK RATING COMMENT post a rating (1-5) with a comment:\n"
        "                              "
        "{\"outcome\":\"Posted\"|\"AlreadyCommented\"|\"TooSoon\"|\"Unrecognised\"|\n"
        "                              \"Unknown\"}\n"
        "  unescape                    decode an escaped site answer from standard input\n"
        "  encode COMMENT              the comment as the post's query carries it\n"
        "  spin TEXT                   reword a comment through the synonym table\n"
        "  library FILE                comments per star section of a comment library:\n"
        "                              {\"1星\":n,...,\"5星\":n}\n"
        "  pick FILE STARS             one random comment of section STARS (1-5) of FILE\n"
        "\n"
        "Exit status: 0 success, 1 usage error, 2 a request or operation failed (one line\n"
        "on standard error says what failed and why), 3 a post whose outcome is unknown\n"
        "(the answer was cut off after the request may have reached the site).\n");
}

} // namespace quillora::cli
