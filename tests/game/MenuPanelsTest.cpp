/*
 * Drives the menu's accessory shop, its timed panels, the profile page and the camera gestures
 * inside the loaded menu scene. The fixtures build small objects by hand, fill in their fields and
 * then show them, tap them or feed them touches. Time passes only when a test runs frames, so
 * delays are checked by stopping just before and just after they end. Shop tests pass ownership
 * and the coin balance through stored keys, where an item's object name is its key. Panel tests
 * set up a handler while its panel is hidden, because showing the panel is what starts it.
 */
#include "GameTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/EnterName.h"
#include "game/core/MenuHandler.h"
#include "game/core/PanelHandler.h"
#include "game/core/PlayerCustomization.h"
#include "game/core/PlayerItem.h"
#include "game/world/camZoom.h"

using namespace gametest;
namespace keys = game::keys;
using game::ItemType;

namespace {

class MenuTest : public GameTest {
protected:
    // The base SetUp has to come first, as the menu scene is loaded into the world it prepares.
    void SetUp() override {
        GameTest::SetUp();
        Load(kMenu);
    }
    // Sets the active state before the caller adds any component. An object made with active =
    // false can therefore be configured in full before it is shown for the first time. Without a
    // parent it becomes a root object.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        auto* o = world.CreateObject(name, parent ? parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }
};

// A holder with four hats and shop buttons made on demand.
class AccessoryTest : public MenuTest {
protected:
    // Only hat 0 starts out active, so it is the one worn at first. The holder's name prefixes all
    // its parts, which keeps two holders in one test apart.
    game::PlayerCustomization& Holder(const std::string& name = "Holder") {
        auto* o = Make(name);
        auto* h = o->AddComponent<game::PlayerCustomization>();
        for (int i = 0; i < 4; ++i) h->hats.push_back(Make(name + "Hat" + std::to_string(i), o, i == 0));
        h->collars.push_back(Make(name + "Collar0", o));
        h->lockedSprite = Make(name + "Lock", o, false);
        h->selectButton = Make(name + "Select", o, false);
        h->noMoneyImage = Make(name + "NoMoney", o, false);
        return *h;
    }
    // Builds a shop button the way the scene would present it: everything is set while the object
    // is off, and only then is it switched on. The name matters beyond lookup, since the owned
    // flag is stored under it. Index 0 stands for the starting accessory of its kind.
    game::PlayerItem& Item(const std::string& name, int index, int price, bool reward = false, ItemType type = ItemType::Hat) {
        auto* o = Make(name, nullptr, false);
        o->AddComponent<engine::Button>();
        auto* it = o->AddComponent<game::PlayerItem>();
        it->itemType = type;
        it->index = index;
        it->price = price;
        it->isReward = reward;
        it->buyBtn = Make(name + "Badge", o);
        o->SetActive(true);
        Run(0.02f); // its Start hooks the button
        return *it;
    }
    bool Worn(game::PlayerCustomization& h, int i) { return h.hats[size_t(i)]->activeSelf(); }
    // Goes through the button instead of calling the item, so it works only after Item has run the
    // frame that hooks the two together.
    void Tap(game::PlayerItem& it) { it.gameObject()->GetComponent<engine::Button>()->Press(); }
};

// Panels are made hidden so that a handler's fields can be set before the first showing. A handler
// added to a visible panel could start with empty fields.
class PanelTest : public MenuTest {
protected:
    engine::GameObject* Panel(const std::string& name, bool active = false) { return Make(name, nullptr, active); }
    game::PanelHandler& Handler(engine::GameObject* panel) { return *panel->AddComponent<game::PanelHandler>(); }
    engine::Image* Bar(engine::GameObject* panel) {
        auto* img = Make(panel->name + "Bar", panel)->AddComponent<engine::Image>();
        img->SetFillAmount(0);
        return img;
    }
    game::camZoom* Zoom() {
        auto* cam = Make("Cam");
        cam->AddComponent<engine::Camera>();
        auto* z = cam->AddComponent<game::camZoom>();
        // Starts switched off, so that a test can tell when a panel turns it on and off again.
        z->SetEnabled(false);
        return z;
    }
};

// A menu camera at the origin looking along +z with an orthographic size of 10.
class CamZoomTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // With a size of 10 the view is 20 units high, so on 1000 px each pixel is 0.02 units. The
        // expected pan distances in the tests rest on this.
        engine::Screen::SetSize(1000, 1000);
        auto* o = Make("MenuCam");
        o->transform()->SetPosition({0, 0, -10});
        cam = o->AddComponent<engine::Camera>();
        cam->orthographicSize = 10;
        zoom = o->AddComponent<game::camZoom>();
        // Touches are held in state shared by the whole process. It is cleared here and again in
        // TearDown so that no finger is left down for another test.
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        MenuTest::TearDown();
    }
    // One frame with the given fingers fed, then the next frame's start.
    void Touch(std::initializer_list<std::tuple<int, engine::TouchPhase, glm::vec2>> fingers) {
        // An empty list runs a frame without any touch event, which the tests use to let the
        // camera glide to its target.
        for (auto& [id, phase, pos] : fingers) engine::Input::AddTouch(id, phase, pos);
        world.Frame(kStep);
        engine::Input::BeginFrame();
    }
    // Both point to components that belong to the world, so they are not deleted here.
    engine::Camera* cam = nullptr;
    game::camZoom* zoom = nullptr;
};

} // namespace

using P = engine::TouchPhase;

TEST_F(AccessoryTest, TheBadgeShowsOnlyOnItemsThatCanStillBeBought) {
    Holder();
    EXPECT_FALSE(Item("HatStart", 0, 100).buyBtn->activeSelf());
    EXPECT_TRUE(Item("HatLocked", 1, 100).buyBtn->activeSelf());
    // Has to be stored before the item is made, because the badge is judged right after the item
    // has started.
    Store("HatOwned", 1);
    EXPECT_FALSE(Item("HatOwned", 2, 100).buyBtn->activeSelf());
}

TEST_F(AccessoryTest, ATapPutsTheAccessoryOnAndBuysItWhenTheBalanceReachesThePrice) {
    auto& h = Holder();
    auto& item = Item("HatTop", 2, 100);
    // One coin short of the price, so the purchase must fail while the hat is still tried on.
    Store(keys::CatCoins, 99);
    Tap(item);
    EXPECT_TRUE(Worn(h, 2)); // worn even though the purchase failed
    EXPECT_FALSE(Worn(h, 0));
    EXPECT_TRUE(h.noMoneyImage->activeSelf());
    EXPECT_TRUE(h.lockedSprite->activeSelf());
    EXPECT_FALSE(h.selectButton->activeSelf());
    EXPECT_EQ(Stored("HatTop"), 0);
    EXPECT_EQ(Stored(keys::CatCoins), 99);

    // Exactly the price is enough, and leaves a balance of 0.
    Store(keys::CatCoins, 100);
    Tap(item);
    EXPECT_EQ(Stored("HatTop"), 1);
    EXPECT_EQ(Stored(keys::CatCoins), 0);
    EXPECT_EQ(TextOf("Canvas/HomeScreen/Coins"), "0");
    EXPECT_FALSE(item.buyBtn->activeSelf());
    EXPECT_TRUE(h.selectButton->activeSelf());
    EXPECT_FALSE(h.lockedSprite->activeSelf());
    Tap(item); // owned now: no second charge
    EXPECT_EQ(Stored(keys::CatCoins), 0);
}

TEST_F(AccessoryTest, TheStartingAccessoryOfAKindIsOwnedAndNeverCharged) {
    auto& h = Holder();
    auto& start = Item("HatNone", 0, 100);
    Store(keys::CatCoins, 500);
    // Puts on another hat first. Hat 0 is worn from the beginning, so without this the tap would
    // have nothing visible to change.
    h.SelectHatItem(3);
    Tap(start);
    EXPECT_TRUE(Worn(h, 0));
    EXPECT_EQ(Stored(keys::CatCoins), 500);
    EXPECT_TRUE(h.selectButton->activeSelf());
    EXPECT_FALSE(h.lockedSprite->activeSelf());
}

TEST_F(AccessoryTest, AVideoItemUnlocksOnTheRewardAndIsPutBackOnTheCat) {
    auto& h = Holder();
    auto& video = Item("HatBeanie", 3, 0, true);
    auto& other = Item("HatCrown", 1, 100);
    Tap(video); // no ad manager: the preview and the lock only
    EXPECT_TRUE(Worn(h, 3));
    EXPECT_TRUE(h.lockedSprite->activeSelf());
    // Added only after the first tap, so the same button is tried both without and with an ad
    // manager.
    auto* ads = AddFakeAds();
    Run(0.02f);
    Tap(video);
    // Must hold before pendingReward is called below, which stands for the end of the video. The
    // test decides when that moment comes.
    ASSERT_EQ(ads->rewarded, 1);
    // With no coins the crown costing 100 can only be tried on, so the later change back to hat 3
    // comes from the reward alone.
    Store(keys::CatCoins, 0);
    Tap(other); // tried on while the video plays
    EXPECT_TRUE(Worn(h, 1));
    ads->pendingReward();
    EXPECT_EQ(Stored("HatBeanie"), 1);
    EXPECT_TRUE(Worn(h, 3));
    EXPECT_FALSE(video.buyBtn->activeSelf());
    EXPECT_TRUE(h.selectButton->activeSelf());
}

TEST_F(AccessoryTest, AButtonNamedLikeAnotherStoredKeyIsRefusedAndTouchesNothing) {
    engine::LogCapture logs;
    auto& h = Holder();
    // Far more than the price of 10, so a wrongly accepted purchase would show up as 990. For the
    // button named CatCoins the flag would even overwrite the balance itself.
    Store(keys::CatCoins, 1000);
    for (const char* name : {"CatCoins", "Quest", "PlayerCat3", "PlayerGranny", "FirtsGrab"}) {
        SCOPED_TRACE(name);
        auto& bad = Item(name, 1, 10);
        EXPECT_TRUE(bad.Refused());
        Tap(bad);
        // Calls the unlock directly as well, to prove that the refusal does not depend on the
        // button path.
        bad.UnlockItem();
        EXPECT_EQ(Stored(keys::CatCoins), 1000);
        EXPECT_FALSE(bad.buyBtn->activeSelf());
    }
    EXPECT_EQ(Stored("Quest"), 0);
    EXPECT_EQ(Stored("PlayerCat3"), 0);
    // Near misses of the reserved names are ordinary keys.
    for (const char* name : {"PlayerCatHat", "CatCoins2", "quest"}) EXPECT_FALSE(Item(name, 1, 10).Refused()) << name;
    // Two buttons sharing a name would share one flag: both are refused.
    auto& first = Item("HatTwin", 1, 10);
    // The clash exists only once the second button has started, so the first has to become refused
    // afterwards. That is why both are checked after both are made.
    auto& second = Item("HatTwin", 2, 10);
    EXPECT_TRUE(first.Refused());
    EXPECT_TRUE(second.Refused());
    // Subtracting a price of -50 would add 50 coins to the balance.
    EXPECT_TRUE(Item("HatNegative", 1, -50).Refused());
    EXPECT_TRUE(logs.Contains("PlayerItem on CatCoins is named \"CatCoins\""));
    (void)h;
}

TEST_F(AccessoryTest, ItemsWorkThroughTheHolderEnabledLast) {
    auto& a = Holder("A");
    // Made after A and so enabled last, which makes it the holder that items act on.
    auto& b = Holder("B");
    auto& item = Item("HatLast", 2, 0);
    Tap(item);
    EXPECT_TRUE(Worn(b, 2));
    EXPECT_FALSE(Worn(a, 2));
    // Switching A off and on again makes it the latest to be enabled, and the item follows without
    // being made anew.
    a.gameObject()->SetActive(false);
    a.gameObject()->SetActive(true);
    item.OnClickBtn();
    EXPECT_TRUE(Worn(a, 2));
}

TEST_F(PanelTest, ADragPanelZoomsUntilItsDelayThenMovesOnToTheNextPanel) {
    auto* zoom = Zoom();
    auto* drag = Panel("Drag");
    auto* next = Panel("Next");
    auto& h = Handler(drag);
    h.isDrag = true;
    h.zoom = zoom;
    h.nextPanel = next;
    // The panel to hide when moving on is named explicitly, and here it is the panel itself.
    h.previousPanel = drag;
    drag->SetActive(true);
    // Checked before any frame has run: showing the panel is enough to switch the zoom on.
    EXPECT_TRUE(zoom->enabled());
    // Stops at 2.9 s and then at 3.1 s, on either side of the 3 s delay.
    Run(2.9f);
    EXPECT_TRUE(drag->activeSelf());
    Run(0.2f); // the default 3 s
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(drag->activeSelf());
    EXPECT_FALSE(zoom->enabled());
}

TEST_F(PanelTest, ADragPanelWithoutNextPanelStaysButEndsThePanAndZoom) {
    auto* zoom = Zoom();
    auto* drag = Panel("Drag");
    auto& h = Handler(drag);
    h.isDrag = true;
    h.zoom = zoom;
    // Although a panel to hide is set, it must stay visible when there is nothing to show in its
    // place.
    h.previousPanel = drag;
    drag->SetActive(true);
    Run(3.1f);
    EXPECT_TRUE(drag->activeSelf());
    EXPECT_FALSE(zoom->enabled());
}

TEST_F(PanelTest, APanelHiddenBeforeItsTimeNeitherMovesOnNorLoads) {
    auto* zoom = Zoom();
    auto* drag = Panel("Drag");
    auto* load = Panel("Load");
    auto* game = Panel("Game");
    auto* next = Panel("Next");
    auto& d = Handler(drag);
    // The three handlers cover each kind of timed panel: drag, loading and game loading. All run
    // at once and are hidden together.
    d.isDrag = true, d.zoom = zoom, d.nextPanel = next, d.previousPanel = drag;
    auto& l = Handler(load);
    l.isloading = true, l.fillBar = Bar(load), l.nextPanel = next, l.previousPanel = load;
    auto& g = Handler(game);
    g.isGameloading = true, g.fillBar = Bar(game);
    for (auto* p : {drag, load, game}) p->SetActive(true);
    Run(1);
    for (auto* p : {drag, load, game}) p->SetActive(false);
    // Hiding alone has to stop the zoom and empty the bar, as no frame has run since.
    EXPECT_FALSE(zoom->enabled());
    EXPECT_EQ(l.fillBar->fillAmount(), 0);
    // Brings the total to 5 s, well past the 3 s delay, so a countdown that survived the hiding
    // would have fired by now.
    Run(4);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(world.ActiveScene()->buildIndex, kMenu);
}

TEST_F(PanelTest, ALoadingBarFillsInItsDelayAndFromEmptyEachTime) {
    auto* load = Panel("Load");
    auto* next = Panel("Next");
    auto& l = Handler(load);
    l.isloading = true, l.fillBar = Bar(load), l.nextPanel = next, l.previousPanel = load;
    load->SetActive(true);
    Run(1.5f);
    // Halfway through 3 s the bar should be near 0.5. The limits are loose so that the test does
    // not fix the exact filling curve.
    float half = l.fillBar->fillAmount();
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 1.0f);
    Run(1.6f);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(load->activeSelf());
    EXPECT_EQ(l.fillBar->fillAmount(), 0);
    // A second showing tells a restart from a continuation: after 0.1 s the bar must be below the
    // level it had at 1.5 s the first time.
    next->SetActive(false);
    load->SetActive(true);
    Run(0.1f);
    EXPECT_LT(l.fillBar->fillAmount(), half);
}

TEST_F(PanelTest, AGameLoadingPanelLoadsBuildIndexTwoWhenItsBarIsFull) {
    auto* game = Panel("Game");
    auto& g = Handler(game);
    // Shortens the delay to 1 s, so the scene must still be the menu at 0.9 s and have changed by
    // 1.1 s.
    g.isGameloading = true, g.fillBar = Bar(game), g.delay = 1;
    game->SetActive(true);
    Run(0.9f);
    EXPECT_EQ(world.ActiveScene()->buildIndex, kMenu);
    Run(0.2f);
    EXPECT_EQ(world.ActiveScene()->buildIndex, 2);
}

TEST_F(PanelTest, TheProfilePageWritesTheNameIntoItsThreeLabelsAndClearsTheAvatarOnEachShowing) {
    auto* page = Panel("Profile");
    auto* en = page->AddComponent<game::EnterName>();
    auto text = [&](const std::string& n) { return Make(n, page)->AddComponent<engine::Text>(); };
    en->nameTxt = text("Name");
    en->panelnameTxt = text("Question");
    en->panel2Name = text("Invite");
    en->use = Make("Use", page, false);
    // The three lists are matched by position: entry i of usedObject and of names belong to the
    // same offered name.
    for (int i = 0; i < 2; ++i) {
        en->usedObject.push_back(Make("Used" + std::to_string(i), page, false));
        en->names.push_back(text("Offer" + std::to_string(i)));
        en->avatarSelect.push_back(Make("Avatar" + std::to_string(i), page, false));
    }
    en->names[0]->text = "Maple";
    en->names[1]->text = "Pebble";
    en->selectBtn = Make("SelectAvatar", page, false);
    page->SetActive(true);
    en->SelectName(0);
    // Choosing a second name shows that the mark on the first is taken away and that the labels
    // are replaced, not added to.
    en->SelectName(1);
    EXPECT_EQ(en->nameTxt->text, "Pebble");
    EXPECT_EQ(en->panelnameTxt->text, "Pebble Island?");
    EXPECT_EQ(en->panel2Name->text, "Let's invite your very first resident to Pebble Island!");
    EXPECT_TRUE(en->usedObject[1]->activeSelf());
    EXPECT_FALSE(en->usedObject[0]->activeSelf());
    EXPECT_TRUE(en->use->activeSelf());
    // Typed names are taken as they are, spaces and all; a blank name is accepted too.
    auto* typed = Make("Typed", page);
    typed->AddComponent<engine::Text>()->text = "  Tom ";
    en->UpdateNameTxt(typed);
    EXPECT_EQ(en->panelnameTxt->text, "  Tom  Island?");
    typed->GetComponent<engine::Text>()->text = "";
    en->UpdateNameTxt(typed);
    EXPECT_EQ(en->panelnameTxt->text, " Island?");
    en->SelectAvatar(1);
    EXPECT_TRUE(en->selectBtn->activeSelf());
    // Hiding and showing the page again clears the avatar choice, its button and the name label.
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_FALSE(en->avatarSelect[1]->activeSelf());
    EXPECT_FALSE(en->selectBtn->activeSelf());
    EXPECT_EQ(en->nameTxt->text, "");
}

TEST_F(PanelTest, MenuButtonSoundsPlayWithoutAHapticPop) {
    auto* o = Make("Sounds");
    auto* h = o->AddComponent<game::MenuHandler>();
    h->SoundFx = o->AddComponent<engine::AudioSource>();
    h->btnPop = "pop";
    h->btnPopback = "back";
    // The count is shared by the whole process, so it is set to zero before the sounds are played.
    engine::Handheld::ResetVibrationCount();
    h->PlayPopSound();
    h->PlayPopbackSound();
    EXPECT_EQ(OneShots("pop"), 1);
    EXPECT_EQ(OneShots("back"), 1);
    EXPECT_EQ(engine::Handheld::VibrationCount(), 0);
}

TEST_F(CamZoomTest, TheCameraIsOrthographicAndAPinchZoomsWithinItsBounds) {
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 10);
    // The fingers start 200 px apart; later frames are judged by how much this distance changes
    // from one to the next.
    Touch({{0, P::Began, {400, 500}}, {1, P::Began, {600, 500}}});
    Touch({{0, P::Moved, {350, 500}}, {1, P::Moved, {650, 500}}}); // spread by 100 px
    EXPECT_NEAR(zoom->targetZoom, 8.0f, 1e-4); // 10 - 100 * 0.1 = 0, held at the smallest size
    // The distance goes from 300 to 100 px, so 8 + 200 * 0.1 = 28 is held at the largest size, 20.
    // The limit applies to the target itself: the next spread of 20 px gives 20 - 2 = 18, not 26.
    Touch({{0, P::Moved, {450, 500}}, {1, P::Moved, {550, 500}}}); // pinch in by 200 px
    EXPECT_NEAR(zoom->targetZoom, 20.0f, 1e-4);
    Touch({{0, P::Moved, {440, 500}}, {1, P::Moved, {560, 500}}}); // spread by 20 px
    EXPECT_NEAR(zoom->targetZoom, 18.0f, 1e-4);
    Touch({{0, P::Ended, {440, 500}}, {1, P::Ended, {560, 500}}});
    // The camera eases towards its target, so it is given 120 frames and compared with a small
    // tolerance.
    for (int i = 0; i < 120; ++i) Touch({});
    EXPECT_NEAR(cam->orthographicSize, 18.0f, 0.011f);
    EXPECT_FALSE(game::camZoom::IsCameraInteracting());
}

TEST_F(CamZoomTest, OneFingerPansTheOtherWayWithinTheBoundsAndKeepsZ) {
    // Uses finger id 3 to show that the pan follows whichever finger began it, not a fixed id 0.
    Touch({{3, P::Began, {500, 500}}});
    Touch({{3, P::Moved, {600, 500}}}); // 100 px = 2 world units at size 10 on 1000 px
    EXPECT_NEAR(zoom->targetPosition.x, -2.0f, 1e-3);
    EXPECT_TRUE(zoom->isPanning);
    // Long swings in both axes push the target towards its limits, which are 10 units either way
    // from the origin.
    for (int i = 0; i < 10; ++i) Touch({{3, P::Moved, {100.0f + 100 * (i % 2), 100.0f * float(i % 2)}}});
    for (int i = 0; i < 30; ++i) Touch({{3, P::Moved, {900.0f * float(i % 2), 900.0f * float((i + 1) % 2)}}});
    EXPECT_LE(std::fabs(zoom->targetPosition.x), 10.0f);
    EXPECT_LE(std::fabs(zoom->targetPosition.y), 10.0f);
    EXPECT_FLOAT_EQ(zoom->targetPosition.z, -10.0f);
    Touch({{3, P::Ended, {0, 0}}});
    for (int i = 0; i < 120; ++i) Touch({});
    glm::vec3 p = zoom->transform()->position();
    EXPECT_NEAR(p.x, zoom->targetPosition.x, 0.011f);
    EXPECT_FALSE(zoom->isPanning);
}

TEST_F(CamZoomTest, AFingerThatDidNotBeginThePanDoesNotPan) {
    Touch({{1, P::Began, {500, 500}}});
    Touch({{1, P::Ended, {500, 500}}});
    Touch({}); // all fingers up: no pan finger
    // Feeds the finger's first event as Moved, so the camera never sees it begin.
    engine::Input::AddTouch(2, P::Moved, {500, 500}); // arrives without its Began
    world.Frame(kStep);
    engine::Input::BeginFrame();
    // A pan would shift the target by 300 * 0.02 = 6 units, so a result near 0 shows that the
    // finger was ignored.
    Touch({{2, P::Moved, {800, 500}}});
    EXPECT_NEAR(zoom->targetPosition.x, 0.0f, 1e-4);
    Touch({{2, P::Ended, {800, 500}}});
    EXPECT_FALSE(zoom->isPanning);
}

TEST_F(CamZoomTest, ThePanStartsAfreshFromWhereTheFingerIsWhenAPinchEnds) {
    Touch({{0, P::Began, {500, 500}}});
    // The second finger turns the pan into a pinch while the first stays where it is.
    Touch({{1, P::Began, {700, 500}}, {0, P::Moved, {500, 500}}});
    Touch({{0, P::Moved, {200, 500}}, {1, P::Moved, {800, 500}}}); // finger 0 travels 300 px while pinching
    Touch({{1, P::Ended, {800, 500}}});
    Touch({{0, P::Moved, {200, 500}}}); // the pan goes on from here, no jump
    EXPECT_NEAR(zoom->targetPosition.x, 0.0f, 1e-4);
    // The 50 px drag moves the target by 1 unit at size 10 and by 0.8 at size 8, the smallest size
    // the pinch can lead to. A leftover from the 300 px travelled while pinching would break one
    // of the limits below.
    Touch({{0, P::Moved, {250, 500}}});
    EXPECT_LT(zoom->targetPosition.x, 0.0f);
    EXPECT_GT(zoom->targetPosition.x, -1.5f);
}

TEST_F(CamZoomTest, TheWheelAndAMouseDragReachTheTargetsOnlyWhileEnabled) {
    zoom->ScrollZoom(0.0005f); // inside the dead zone
    EXPECT_FLOAT_EQ(zoom->targetZoom, 10);
    zoom->ScrollZoom(1);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 8); // 10 - 5, held at the bounds
    // One notch adds 5 to the held value: 8 + 5 = 13. The excess cut off at the lower limit is not
    // remembered.
    zoom->ScrollZoom(-1);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 13);
    // The first call marks where the drag begins and the second moves it 50 px to the left, so the
    // target goes right.
    zoom->PointerPan({500, 500}, true);
    zoom->PointerPan({450, 500}, false);
    EXPECT_GT(zoom->targetPosition.x, 0.0f);
    zoom->SetEnabled(false);
    zoom->ScrollZoom(1);
    EXPECT_FLOAT_EQ(zoom->targetZoom, 13);
    // Taken while the target still lies to the right of the start. If the switched-off component
    // went on easing, the camera would drift during the second that follows.
    glm::vec3 p = zoom->transform()->position();
    Run(1);
    EXPECT_EQ(zoom->transform()->position(), p); // off: the camera stays where it is
}
