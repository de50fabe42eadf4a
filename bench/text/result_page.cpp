/*
 * Builds HTML pages for benchmarks entirely in memory, the same for the same arguments. A result
 * page is HEAD, then a numbered copy of an entry template for each entry, then TAIL; HEAD opens
 * the containers that TAIL closes, so the two have to be changed together. The sloppy page goes
 * the same way with a shortened template, while the formatting bomb is built from its own tags
 * alone.
 */
#include "result_page.h"

#include <string_view>

namespace vokra {

namespace {

// Left open at the end are the two outer divs, the column section, the content div and the results
// section, besides body and html; the entries land inside the results section.
constexpr std::string_view HEAD = R"(<!DOCTYPE html>
<html lang="uk" dir="ltr">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
<title>house | Англійсько-український словник</title>
<link type="text/css" rel="stylesheet" href="/sites/all/themes/vokra/css/style.css" media="all" />
<script src="/misc/jquery.js"></script>
<script>jQuery.extend(Drupal.settings, {"basePath":"\/","pathPrefix":""});</script>
</head>
<body class="html not-front not-logged-in one-sidebar sidebar-first page-search">
<div id="skip-link"><a href="#main-content" class="element-invisible element-focusable">Перейти до основного вмісту</a></div>
<header id="navbar" role="banner" class="navbar container navbar-default"><div class="container">
<div class="navbar-header"><a class="logo navbar-btn pull-left" href="/">Словник</a></div>
<div class="navbar-collapse collapse"><nav role="navigation"><ul class="menu nav navbar-nav">
<li class="first leaf"><a href="/">Головна</a></li><li class="leaf"><a href="/about">Про словник</a></li>
<li class="last leaf"><a href="/contact">Контакти</a></li></ul></nav></div></div></header>
<div class="main-container container">
<div class="row">
<div class="region region-sidebar-first col-sm-3 well"><section class="block block-menu clearfix">
<h2 class="block-title">Словники</h2><ul class="menu nav"><li><a href="/en-uk">Англійсько-український</a></li>
<li><a href="/uk-en">Українсько-англійський</a></li></ul></section></div>
<section class="col-sm-9">
<ol class="breadcrumb"><li><a href="/">Головна</a></li><li class="active">Пошук</li></ol>
<a id="main-content"></a><h1 class="page-header">Результати пошуку</h1>
<div class="region region-content">
<section id="block-vokra-search-form" class="block block-vokra clearfix">
<form action="/search" method="post" id="vokra-search-form" accept-charset="UTF-8">
<div><input type="text" name="word" value="house" /><input type="submit" value="Шукати" /></div></form></section>
<section id="block-vokra-results" class="block block-vokra clearfix">
)";

// An @ stands for the entry's number, so the text cannot hold one for another purpose. Entry 7
// gets the id entry-7 and the word house7. Entities, a line break, inline tags and mixed languages
// give the parser varied input.
constexpr std::string_view ENTRY = R"(<div class="entry" id="entry-@">
  <h3 class="entry-word">house@</h3>
  <p class="transcription">[haʊs]</p>
  <ol class="senses">
    <li><i>n.</i> будинок, дім; житло; <span class="note">(<i>pl.</i> houses)</span> помешкання</li>
    <li>палата (парламенту); <b>the House of Commons</b> палата громад; <b>the House of Lords</b> палата лордів</li>
    <li><i>v.</i>&nbsp;давати притулок; розміщувати; зберігати (in a safe place)</li>
    <li><i>adj.</i> домашній, хатній; house plants кімнатні рослини</li>
    <li>(<i>colloq.</i>) театр, зала; глядачі; a full house повна зала, аншлаг</li>
    <li>династія, рід; the House of Windsor династія Віндзорів</li>
  </ol>
  <div class="phrases">
    <p>house of cards &mdash; картковий будиночок; нездійсненний план</p>
    <p>to keep house вести господарство; to set up house оселитися</p>
    <p>on the house за рахунок закладу, безкоштовно</p>
    <p>to bring the house down викликати бурю оплесків</p>
    <p>like a house on fire швидко, енергійно; чудово</p>
  </div>
  <table class="translations">
    <tr><td>home</td><td>дім, домівка, рідна оселя</td></tr>
    <tr><td>household</td><td>родина, сім&#x2019;я; домашнє господарство</td></tr>
    <tr><td>housing</td><td>житло, житлове будівництво</td></tr>
  </table>
  <p class="example">Their house stands by the river. &mdash; Їхній будинок стоїть біля річки.<br>
     We stayed at my brother&rsquo;s house. &mdash; Ми зупинилися в будинку мого брата.</p>
</div>
)";

// The first closing section tag ends the results. After two complete sections, the run of four
// closing tags ends the content div, the column section and the two outer divs.
constexpr std::string_view TAIL = R"(<p class="source">© Англійсько-український словник, 2010</p>
</section>
<section class="block clearfix"><h2 class="block-title">Статистика</h2>
<p>Сьогодні шукали: 1&nbsp;024 слова</p><p>Усього статей: 120&nbsp;000</p></section>
<section class="block clearfix"><h2 class="block-title">Посилання</h2>
<ul><li><a href="https://example.org/pravopys">Український правопис</a></li></ul></section>
</div></section></div></div>
<footer class="footer container"><div class="region region-footer">
<p>© 2008–2024 Vokra. Усі права захищені.</p></div></footer>
<script src="/sites/all/modules/vokra/js/counter.js"></script>
</body>
</html>
)";

std::string result_page(int entries, std::string_view entry) {
    std::string page(HEAD);
    for (int i = 0; i < entries; ++i) {
        const std::string number = std::to_string(i);
        for (char c : entry) {
            // ENTRY holds two @ signs of one byte each, so entry 7 is as long as the template and
            // entry 120 is four bytes longer.
            if (c == '@') {
                page += number;
            } else {
                page += c;
            }
        }
    }
    page += TAIL;
    return page;
}

}  // namespace

std::string make_result_page(int entries) { return result_page(entries, ENTRY); }

std::string make_sloppy_result_page(int entries) {
    constexpr std::string_view CLOSE = "</div>\n";
    // The cut below goes by length alone, so an edit that moves the outer closing tag off the end
    // must fail to compile.
    static_assert(ENTRY.ends_with(CLOSE));
    // Seven bytes go from each entry: 600 entries make a page 4,200 bytes shorter than the tidy
    // one, with 600 divs open until TAIL's first closing section tag ends them.
    return result_page(entries, ENTRY.substr(0, ENTRY.size() - CLOSE.size()));
}

// Paragraphs are added eight bytes at a time, so the page can run up to seven bytes past the size
// asked for. A size below the length of the opening tags gives those tags alone.
std::string make_formatting_bomb(std::size_t bytes) {
    // None of these is closed, so an HTML parser opens them again before the text of each later
    // paragraph. The class makes the last b and i differ from the plain ones, which keeps them
    // distinct elements.
    std::string page = "<p><a href=x><b><big><code><em><font><i><nobr><s><small><strike><strong><tt><u>"
                       "<b class=y><i class=y>";
    while (page.size() < bytes) page += "<p>x</p>";
    return page;
}

}  // namespace vokra
