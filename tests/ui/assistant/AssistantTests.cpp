/*
 * Runs the chat panel of the assistant against a local server that answers as the service would,
 * and checks what the user sees, what is sent and which profile is loaded. Most of the work goes
 * through one fixture: a test opens the popup, sets the server's reply, types a question and reads
 * back the bubbles that follow it. Replies arrive through the message loop, so waiting means
 * pumping messages until a state or the loading animation changes. One test uses the full plug-in
 * with a service of its own, and two build bubbles or a stack directly to check their layout.
 */
#include "exchange-standin/product/ProductContent.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "lumen/ExchangeFixture.h"
#include "support/views/ViewTest.h"
#include "ui/assistant/MixAssistantPopup.h"
#include "ui/look/Fonts.h"
#include "ui/widgets/labels/ClickableLabel.h"

#include <future>

namespace
{
using namespace exchange_test;

constexpr auto failureBubble = "Vesper\nWhoops! It looks like your session timed out. Please try again.";

// Stands in for the plug-in's profile loading: it has the profiles of any pack but "Missing", and
// keeps the last load as "pack/profile" for the test to compare.
struct Packs : LumenPluginInterface::PluginProcessorInterface
{
    bool hasProfileInPack (const std::string& pack, const std::string&) override { return pack != "Missing"; }

    void loadProfileFromPack (const std::string& pack, const std::string& profile, bool) override
    {
        loaded = pack + "/" + profile;
    }

    std::string loaded;
};

struct Assistant : ExchangeFixture
{
    Assistant()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());
        startAs (mara);
    }

    // The default is a plain pointer to an object that this fixture shares in. It is cleared while
    // that object still exists, so later tests cannot draw with one that is gone.
    ~Assistant() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    void open()
    {
        popup.emplace (packs, overlay, *manager);
        popup->setDesignSize (900, 720);
        window.addAndMakeVisible (*popup);
    }

    bool waitFor (ChatbotComponent::State state)
    {
        return support::pumpUntil ([&] { return find<ChatbotComponent>().getState() == state; });
    }

    // A failed ASSERT leaves only this function; the test that called it runs on.
    void openReady()
    {
        open();
        ASSERT_TRUE (waitFor (ChatbotComponent::State::Ready));
    }

    template <typename Type>
    Type& find()
    {
        return support::getChild<Type> (*popup, support::Search::includeHidden);
    }

    void send (const juce::String& text)
    {
        support::click (find<juce::TextEditor>());
        support::typeText (*popup, text);
        support::pressKey (*popup, juce::KeyPress::returnKey);
    }

    /** The bubbles that answer a question, joined by "|". */
    std::string ask (const juce::String& question)
    {
        // One more than the present count skips the bubble of the question itself. With one bubble
        // there, the question becomes number 1 and the answers start at 2.
        const auto firstAnswer = support::findChildren<ChatBubbleComponent> (*popup).size() + 1;
        send (question);
        // This works because the animation is up by the time send() returns; otherwise the wait
        // would end before the answer.
        EXPECT_TRUE (support::pumpUntil ([&] { return ! find<ChatStackComponent>().hasLoadingAnimation(); }));

        const auto bubbles = support::findChildren<ChatBubbleComponent> (*popup);
        juce::StringArray texts;

        for (auto index = firstAnswer; index < bubbles.size(); ++index)
            texts.add (bubbles[index]->getText());

        return texts.joinIntoString ("|").toStdString();
    }

    void answerWith (const std::string& text) { server.route ("POST", "/chat", jsonReply ({ { "text", text } })); }

    void configure (const Json& value)
    {
        const Json entry {
            { "namespace", "assistant" }, { "value", value }, { "last_modified", 0 }, { "expire_in_seconds", 0 }
        };
        server.route ("GET", productDataPath, jsonReply (entry));
        manager->autoLoginManager->requestAssistantBroadcastDataCheck (true);
    }

    static constexpr auto productDataPath = "/v1/product_data_broadcast";

    juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;
    support::SilentProcessor processor;
    support::ViewWindow window { processor };
    Packs packs;
    ModalOverlayComponent overlay { 0.5f };
    // Declared last, so it is destroyed before the window, the packs and the overlay that it
    // refers to. Being optional, it can also be closed in the middle of a test.
    std::optional<MixAssistantPopup> popup;
};

using AssistantInThePlugin = support::ViewTest;

TEST_F (AssistantInThePlugin, ASuggestedProfileOfAnInstalledPackLoads)
{
    // The home and the file with the service's address have to exist before the plug-in is made,
    // so that it finds this service.
    const support::ScratchHome home;
    const standin::ExchangeService service (standin::makeProductContent());
    getServiceUrlFile().create();
    getServiceUrlFile().replaceWithText (service.getAddress());

    KorvexProfilerAudioProcessor plugin;
    ASSERT_EQ (plugin.lumenManager.getAccountTokenProvider().signIn (tom, "secret"), "");
    plugin.lumenManager.autoLoginManager->requestNotificationCheck (true);
    ASSERT_TRUE (support::pumpUntil ([&] { return plugin.hasProfileInPack ("Mara Vale Essentials", "Room Drums"); }));

    support::ViewWindow window (plugin);
    ChatbotComponent panel (plugin, plugin.lumenManager);
    window.show (panel);
    ASSERT_TRUE (support::pumpUntil ([&] { return panel.getState() == ChatbotComponent::State::Ready; }));

    support::click (support::getChild<juce::TextEditor> (panel));
    support::typeText (panel, "Drums");
    support::clickButton (panel, "Send Message");
    ASSERT_TRUE (support::pumpUntil ([&] { return support::findByText (panel, "Room Drums") != nullptr; }));

    // Starts to listen before the click, so that the message cannot be missed.
    MessageLog messages (plugin);
    support::click (support::getByText (panel, "Room Drums"));
    EXPECT_TRUE (messages.receive (KorvexProfilerAudioProcessor::profileLoadedMessage));
}

TEST_F (Assistant, AClickReachesTheSuggestionUnderIt)
{
    openReady();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (ask ("Warm vocals").starts_with ("Vesper\nFor \"Warm vocals\" I would start with one of these:|"));

    // Low in the first row, where the second row's label reaches too.
    auto& link = find<ClickableLabel>();
    support::renderToPng (*popup, "assistant");
    support::click (link, juce::Point (10, link.getHeight() / 2 + 7));
    EXPECT_TRUE (packs.loaded.ends_with ("/" + link.getText().toStdString())) << packs.loaded;

    popup->setScale (0.75);
    support::renderToPng (*popup, "assistant-0.75");
    popup->setScale (0.5);
    support::moveMouse (link);
    support::renderToPng (*popup, "assistant-small");
    support::clickButton (*popup, "Exit Settings");
    EXPECT_FALSE (popup->isVisible() || overlay.isVisible());
}

TEST_F (Assistant, ALongTitleIsShortenedAndLoadedWhole)
{
    openReady();
    // The pack is the part of the full name before the first " - ", here "Rooms". The label keeps
    // 20 characters of the title and adds three dots.
    answerWith (R"(```json {"name": "Mara's \"big\" room, it's huge", "full_name": "Rooms - a - b"}```)");
    ask ("Rooms");

    EXPECT_EQ (find<ClickableLabel>().getText(), "Mara's \"big\" room, i...");
    support::click (find<ClickableLabel>());
    // The load gets the whole title with its first apostrophe and its first quotation mark made
    // typographic; the later ones stay straight. The literal is split because the "b" of "big"
    // would otherwise be read as part of the hex escape.
    EXPECT_EQ (packs.loaded, "Rooms/Mara\xe2\x80\x99s \xe2\x80\x9d"
                             "big\" room, it's huge");
}

TEST_F (Assistant, BubblesKeepToTheirSidesAndTheStackToItsHeight)
{
    using Type = ChatBubbleComponent::MessageType;
    constexpr double scale = 0.75;
    ChatStackComponent stack (packs);
    stack.setScale (scale);
    stack.addMessage ("Warm vocals", Type::User, ChatBubbleComponent::Name::hidden);
    stack.addMessage (juce::String::repeatedString ("a long answer ", 40), Type::Assistant,
                      ChatBubbleComponent::Name::shown);

    // The stack begins with a bubble of its own, so the question is number 1, on the right, and
    // the long answer number 2.
    const auto bubbles = support::findChildren<ChatBubbleComponent> (stack);
    const auto gap = 10 * scale;
    EXPECT_EQ (bubbles[0]->getX(), (int) gap);
    EXPECT_NEAR (bubbles[1]->getX() + bubbles[1]->getBubbleWidth(), 768 * scale - gap, 1.0);
    EXPECT_LE (bubbles[2]->getBubbleWidth(), 299 * scale);
    EXPECT_GT (bubbles[2]->getHeight(), 100 * scale);
    // 500 design units are the least height, 375 pixels at this scale, and the loading animation
    // has to fit into them while there is room.
    EXPECT_EQ (stack.getHeight(), (int) (500 * scale));

    stack.showLoadingAnimation();
    EXPECT_EQ (stack.getHeight(), (int) (500 * scale));

    // Enough messages to pass the least height, as only then does the removal of the animation
    // make the stack shorter, by 40 * 0.75 = 30 pixels.
    for (int count = 0; count < 8; ++count)
        stack.addMessage ("more", Type::User, ChatBubbleComponent::Name::hidden);

    const auto withAnimation = stack.getHeight();
    stack.removeLoadingAnimation();
    EXPECT_NEAR (withAnimation - stack.getHeight(), 40 * scale, 1.0);
    EXPECT_GE (stack.getHeight(), bubbles.back()->getBottom());
}

TEST_F (Assistant, ASuggestionsPackFollowsItsTitleOnTheSameLine)
{
    using Type = ChatBubbleComponent::MessageType;
    const std::vector<ChatBubbleComponent::Suggestion> suggestions { { "Room Drums", "Mara Vale Essentials" },
                                                                     { "Warm Vocal", "Studio" } };

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        // One bullet a line, as the stack writes them.
        const auto bullets = juce::String::repeatedString (juce::String::charToString (0x2022) + "\n", 2);
        ChatBubbleComponent bubble (packs, bullets, Type::Assistant, ChatBubbleComponent::Name::hidden, suggestions);
        bubble.setScale (scale);

        for (int row = 0; row < 2; ++row)
        {
            const auto& title = support::getByText<juce::Label> (bubble, suggestions[(size_t) row].profile);
            const auto& target = support::getByText<juce::Label> (bubble, "by " + suggestions[(size_t) row].pack);

            // The pack's label starts 7 design units past the title label's width, measured in the bold face.
            const auto titleWidth =
                std::ceil (getTextWidth (makeFont (getInterBoldTypeface(), 16.0f), title.getText())) + 14.0;
            // Positions are worked out in design units and cut to whole pixels once, at the end:
            // 20 units become 10, 15 and 20 pixels.
            EXPECT_EQ (title.getX(), (int) (20 * scale)) << scale;
            EXPECT_EQ (target.getX(), (int) ((titleWidth + 7.0) * scale)) << scale;
            EXPECT_EQ (target.getBounds().getCentreY(), title.getBounds().getCentreY()) << scale;
        }

        support::renderToPng (bubble, "assistant-suggestions-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

TEST_F (Assistant, RequestsFollowTheConfiguration)
{
    openReady();
    // A token that is a number, and nothing else, cannot be used. The panel has to show the error
    // and recover, without being reopened, when a full configuration follows.
    configure ({ { "token", 7 } });
    ASSERT_TRUE (waitFor (ChatbotComponent::State::Error));
    EXPECT_TRUE (support::getShownTexts (*popup).contains ("Unexpected error"));
    support::renderToPng (*popup, "assistant-error");
    popup->setScale (0.75);
    support::renderToPng (*popup, "assistant-error-0.75");
    popup->setScale (1.0);

    configure ({ { "chatbotId", "bot" },
                 { "token", "key" },
                 { "endpointURL", server.getAddress() + "/chat" },
                 { "model", "m" },
                 { "user", "me" },
                 { "userInputHelper", "!" } });
    ASSERT_TRUE (waitFor (ChatbotComponent::State::Ready));
    ask ("a");
    ask ("b");

    const auto requests = server.getRequests ("/chat");
    ASSERT_EQ (requests.size(), 2u);
    // Taken from the first request and expected in the second, so both belong to one conversation.
    // 36 characters are the length of a UUID with its dashes.
    const std::string id = Json::parse (requests[0].body).at ("conversationId");

    EXPECT_EQ (id.size(), 36u);
    EXPECT_EQ (requests[1].getHeader ("authorization"), "Bearer key");
    // The ordered parser keeps the keys as they were sent, so their order is compared too. Only
    // the newest question is in the messages, with the helper text "!" put after it.
    EXPECT_EQ (nlohmann::ordered_json::parse (requests[1].body).dump(),
               R"({"messages":[{"content":"b!","role":"me"}],"chatbotId":"bot","stream":false,"temperature":0,)"
               R"("model":"m","conversationId":")"
                   + id + "\"}");
}

TEST_F (Assistant, AnswersBecomeBubbles)
{
    // Line breaks vanish except before a numbered item, and a "**" without a partner stays. A JSON
    // block splits the text, and the name heads only the first piece. An empty list, or one with
    // nothing usable, gives no bubble; broken JSON gives an empty one, hence "a||b". A block with
    // only blanks in it is left as text.
    const std::pair<std::string, std::string> cases[] = {
        { "one\r\ntwo **bold** **open", "Vesper\nonetwo bold **open" },
        { "1. one\n2. two", "Vesper\n1. one\n2. two" },
        { "[] a```json\n[]```b\nc", "Vesper\n[] a|bc" },
        { "```json [{\"name\":\"x\",\"full_name\":\"Missing\"}, 3]```\r\n", "" },
        { "a```json broken```\nb", "Vesper\na||b" },
        { "a```json \n```", "Vesper\na```json ```" },
        { "```json[" + std::string (100000, ' ') + "]```z", "z" },
    };

    openReady();

    for (const auto& [answer, bubbles] : cases)
    {
        answerWith (answer);
        EXPECT_EQ (ask ("q"), bubbles);
    }

    // After the last answer the view must have scrolled to the very end of the stack.
    auto& viewport = *find<ChatStackComponent>().findParentComponentOfClass<juce::Viewport>();
    EXPECT_EQ (viewport.getViewArea().getBottom(), find<ChatStackComponent>().getHeight());
}

TEST_F (Assistant, FailuresShowTheFailureBubble)
{
    // A reply that is no JSON object, or an error without a text, gives the general message. A
    // text is shown even with status 429, and an empty object leaves just the name.
    const std::pair<Reply, const char*> cases[] = {
        { { 200, "<html>" }, failureBubble },
        { { 200, "[]" }, failureBubble },
        { { 500, R"({"detail":"x"})" }, failureBubble },
        { { 429, R"({"text":"Slow down"})" }, "Vesper\nSlow down" },
        { { 200, "{}" }, "Vesper" },
    };

    openReady();

    for (const auto& [reply, bubble] : cases)
    {
        server.route ("POST", "/chat", reply);
        EXPECT_EQ (ask ("q"), bubble) << reply.body;
    }
}

TEST_F (Assistant, TheTokenFollowsNoRedirectToAnotherHost)
{
    standin::HttpServer stranger;
    openReady();

    // Status 307 asks for the same POST again at the new place. Towards another host it is not
    // followed, so the stranger gets no request at all; the relative address further down stays on
    // the server and is followed.
    server.route ("POST", "/chat", Reply { .status = 307, .headers = { { "Location", stranger.getAddress() + "/" } } });
    EXPECT_EQ (ask ("q"), failureBubble);
    EXPECT_TRUE (stranger.getRequests().empty());

    server.route ("POST", "/chat", Reply { .status = 307, .headers = { { "Location", "/moved" } } });
    server.route ("POST", "/moved", jsonReply ({ { "text", "Here" } }));
    EXPECT_EQ (ask ("q"), "Vesper\nHere");
}

TEST_F (Assistant, SendsNeitherBlankNorOverlongTextAndOneMessageAtATime)
{
    openReady();
    server.route ("POST", "/chat", Reply::stalled());
    auto& sendButton = find<FilmStripLMButton>();

    send ("  ");
    EXPECT_FALSE (sendButton.isEnabled());

    // The two blanks were not sent and are still in the field, so 33 * 3 = 99 more characters make
    // 101.
    send (juce::String::repeatedString ("ab ", 33));
    EXPECT_TRUE (support::getShownTexts (*popup).contains ("101/100"));
    EXPECT_FALSE (sendButton.isEnabled() || find<ChatStackComponent>().hasLoadingAnimation());
    support::renderToPng (*popup, "assistant-overlong");

    // One character less is exactly the limit of 100, which may be sent. The stalled reply then
    // keeps that message under way, so "again" must add neither a request nor a bubble.
    support::pressKey (*popup, juce::KeyPress::backspaceKey);
    support::click (sendButton);
    send ("again");
    ASSERT_TRUE (waitForRequests ("/chat", 1));
    EXPECT_EQ (support::findChildren<ChatBubbleComponent> (*popup).size(), 2u);
    support::renderToPng (*popup, "assistant-waiting");

    // Closing the editor now must neither wait for the service nor deliver anything.
    popup.reset();
    // Gives anything posted to the closed popup the chance to run, and to fail, here.
    support::pumpPendingMessages();
    EXPECT_EQ (countRequests ("/chat"), 1u);
}
TEST_F (Assistant, TheSendButtonWaitsForTheNextChangeOfTheText)
{
    openReady();
    // The answer waits until the next message has been typed, however slowly the keys arrive.
    std::promise<void> typed;
    // The handler waits for the promise, but a minute at most, so a test that stops early does not
    // hang the server for good.
    server.route ("POST", "/chat",
                  [answer = typed.get_future().share()] (const standin::Request&)
                  {
                      answer.wait_for (std::chrono::minutes (1));
                      return jsonReply ({ { "text", "ok" } });
                  });
    auto& sendButton = find<FilmStripLMButton>();

    send ("first");
    support::click (find<juce::TextEditor>());
    support::typeText (*popup, "next");
    EXPECT_FALSE (sendButton.isEnabled());

    typed.set_value();
    ASSERT_TRUE (support::pumpUntil ([&] { return ! find<ChatStackComponent>().hasLoadingAnimation(); }));
    // The arrival of the answer alone does not enable the button, although "next" is in the field;
    // the next key does.
    EXPECT_FALSE (sendButton.isEnabled());

    support::typeText (*popup, "!");
    EXPECT_TRUE (sendButton.isEnabled());
}
} // namespace
