/*
 * Checks the cat and granny selection screens, the component that applies the stored character at
 * game start, and the skin changer. A test builds a screen that is still inactive, sets prices and
 * stored keys, and then activates its root, which opens the selection; deactivating the root
 * closes it and puts the stored choice back on the materials. The character being shown, the owned
 * flag of each character and the stored choice are three separate things. Many checks make sure
 * that changing one leaves the others alone.
 */
#include "GameTestSupport.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/core/CharacterLook.h"
#include "game/core/GrannySelection.h"
#include "game/core/PlayerSelection.h"

using namespace gametest;
namespace keys = game::keys;

namespace {

// A cat screen of `n` cats built in code on top of the fixture menu.
class SelectionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Materials are looked up by name and shared between tests, so textures set by an earlier
        // test have to go first.
        engine::Material::ResetAll();
        Load(kMenu);
    }
    // A null parent puts the object at the top level. The active state is set before the caller
    // adds components, so a component added to an inactive object waits for its activation.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent, bool active = true) {
        auto* o = world.CreateObject(name, parent ? parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }
    template <class T> T& Screen(int n, const std::string& name = "Screen") {
        // Built inactive on purpose: the screen component must not open before its fields are
        // filled in. Open() activates it later.
        root = Make(name, nullptr, false);
        Make("Content", root, false);
        // The holder is not a child of the screen, so closing the root does not hide it by itself.
        // The screen has to switch it, and the tests check its own active flag.
        holder = Make("Holder", nullptr, false);
        auto& s = *root->AddComponent<T>();
        s.ObjectHolder = holder;
        s.player = Make("Player", holder, false);
        for (int i = 0; i < n; ++i) {
            s.totalMaterials.push_back("tex" + std::to_string(i));
            s.allParticles.push_back(Make("P" + std::to_string(i), holder, false));
            // The list belongs to the fixture and keeps growing, so a test that builds a second
            // screen has to clear it first.
            models.push_back(Make("M" + std::to_string(i), holder, false));
        }
        for (const char* b : {"Lock", "Buy", "Select", "Video", "NoMoney", "Congrats"}) Make(b, root, false);
        s.lockedSprite = Obj(name + "/Lock");
        s.buyButton = Obj(name + "/Buy");
        s.selectButton = Obj(name + "/Select");
        s.videoButton = Obj(name + "/Video");
        s.noMoneyImage = Obj(name + "/NoMoney");
        s.congratulationImage = Obj(name + "/Congrats");
        s.priceTag = Make("Tag", root)->template AddComponent<engine::Text>();
        s.priceTag->text = "tag";
        return s;
    }
    game::PlayerSelection& Cats(int n = 8) {
        auto& s = Screen<game::PlayerSelection>(n);
        for (auto* m : models) s.CatModels.push_back(m);
        s.CatMat = "CatMat";
        s.CatMatOutdoor = "CatMatOutdoor";
        s.CatMatCustom = "CatMatCustom";
        // One price per cat for the default row of eight, matched by index; cat 0 costs nothing.
        s.prices = {0, 500, 1000, 1500, 3000, 4000, 5000, 6000};
        Store(keys::FirstSelection, 1); // the showcase has its own test
        return s;
    }
    game::GrannySelection& Grannies(int n = 4) {
        // A root name of its own keeps the paths of the two screens apart. No prices are set here;
        // the test that buys fills them in.
        auto& s = Screen<game::GrannySelection>(n, "GrannyScreen");
        for (auto* m : models) s.GrannyModels.push_back(m);
        s.GrannyMat = "GrannyMat";
        s.coinsHolder = Make("Coins", nullptr, false);
        return s;
    }
    void Open() { root->SetActive(true); }
    void Close() { root->SetActive(false); }
    // Name of the texture in a slot, or an empty text when the slot has none, which lets a test
    // show that nothing has been applied yet.
    static std::string Tex(const char* material, const char* slot = engine::Material::kMainTex) {
        engine::Texture* t = engine::Material::Find(material)->GetTexture(slot);
        return t ? t->name() : "";
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* holder = nullptr;
    std::vector<engine::GameObject*> models;
};

} // namespace

TEST_F(SelectionTest, EveryOpeningShowsTheFirstCatOwnedWithItsTextureOnAllThreeMaterials) {
    auto& s = Cats();
    Open();
    EXPECT_EQ(Stored("PlayerCat0"), 1);
    EXPECT_TRUE(Shown("Screen/Content"));
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(s.player->activeSelf());
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_TRUE(Shown("Screen/Select"));
    EXPECT_FALSE(Shown("Screen/Buy"));
    EXPECT_EQ(Tex("CatMat"), "tex0");
    // The three materials take the same texture but are checked in different slots, because a
    // material that misses its slot would keep the old look.
    EXPECT_EQ(Tex("CatMatOutdoor", "_EmissionMap"), "tex0");
    EXPECT_EQ(Tex("CatMatCustom", "_DetailedMap"), "tex0");

    // The owned flag of cat 0 is written again at every opening.
    s.NextCharacter();
    Close();
    // Wiped while the screen is closed. Opening must write the flag again and also go back from
    // cat 1 to cat 0.
    engine::Prefs::SetInt("PlayerCat0", 0);
    Open();
    EXPECT_EQ(Stored("PlayerCat0"), 1);
    EXPECT_EQ(s.selectedIndex, 0);
}

TEST_F(SelectionTest, BrowsingWrapsBothWaysAndShowsLockAndPrice) {
    auto& s = Cats();
    Open();
    // In a row of eight, one step back from 0 gives 7, and one step forward from 7 gives 0.
    s.PeriviousCharacter();
    EXPECT_EQ(s.selectedIndex, 7);
    EXPECT_TRUE(models[7]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_EQ(s.priceTag->text, "6000");
    EXPECT_TRUE(Shown("Screen/Lock"));
    EXPECT_TRUE(Shown("Screen/Video"));
    EXPECT_FALSE(Shown("Screen/Select"));
    EXPECT_EQ(Tex("CatMat"), "tex7"); // every character shown, owned or not
    s.NextCharacter();
    EXPECT_EQ(s.selectedIndex, 0);
    s.ShowCharacter_ForButton(3);
    EXPECT_EQ(s.price, 1500);
    s.ShowCharacter_ForButton(99); // no such cat: nothing changes
    EXPECT_EQ(s.selectedIndex, 3);
}

TEST_F(SelectionTest, BuyingNeedsTheWholePriceAndLeavesTheChoiceAlone) {
    struct Case {
        int coins, cat;
        bool bought;
        // Coins left after the attempt. 1500 for a price of 1500 leaves 0 and is enough, 1499 buys
        // nothing and stays whole, and 10000 - 500 leaves 9500.
        int left;
    } cases[] = {{1500, 3, true, 0}, {1499, 3, false, 1499}, {6000, 7, true, 0}, {10000, 1, true, 9500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Clears the purchases of the round before. It has to come before Cats(), which stores the
        // key that keeps the showcase away.
        engine::Prefs::DeleteAll();
        auto& s = Cats();
        Store(keys::CatCoins, c.coins);
        Store(keys::PlayerCat, 0);
        Open();
        s.SelectCharacter(c.cat);
        s.BuyButton();
        EXPECT_EQ(Stored(keys::Indexed(keys::PlayerCat, c.cat).c_str()), c.bought ? 1 : 0);
        EXPECT_EQ(Stored(keys::CatCoins), c.left);
        EXPECT_EQ(Shown("Screen/NoMoney"), !c.bought);
        EXPECT_EQ(Shown("Screen/Select"), c.bought);
        EXPECT_EQ(Shown("Screen/Congrats"), c.bought);
        // Buying makes a cat owned but does not choose it.
        EXPECT_EQ(Stored(keys::PlayerCat), 0);
        EXPECT_EQ(TextOf("Canvas/HomeScreen/Coins"), std::to_string(c.left));
        // Old and new screens share their names, so the old one must be gone before the next round
        // looks objects up. Destroy takes effect later, hence the short run below, and the model
        // pointers are dropped because they would dangle.
        world.Destroy(root);
        world.Destroy(holder);
        models.clear();
        Run(0.1f);
    }
}

TEST_F(SelectionTest, ACharacterWithoutAPriceOfItsOwnCannotBeBought) {
    auto& s = Cats();
    s.prices = {0, 500}; // the scene gives cat 2 no price
    Store(keys::CatCoins, 100000);
    Open();
    s.SelectCharacter(1);
    EXPECT_EQ(s.priceTag->text, "500");
    s.SelectCharacter(2);
    EXPECT_FALSE(Shown("Screen/Buy"));
    EXPECT_TRUE(Shown("Screen/Video"));
    // With the buy button hidden the call can still arrive, so the method itself must refuse.
    // Neither the owned flag nor the coins may change.
    s.BuyButton(); // pressed through scene data or a script all the same
    EXPECT_EQ(Stored("PlayerCat2"), 0);
    EXPECT_EQ(Stored(keys::CatCoins), 100000);
    // An owned cat is never paid for twice.
    s.SelectCharacter(1);
    s.BuyButton();
    s.BuyButton();
    // 100000 - 500 = 99500; paying twice would leave 99000.
    EXPECT_EQ(Stored(keys::CatCoins), 99500);
}

TEST_F(SelectionTest, TheCongratulationStaysOneAndAHalfSecondsFromTheLatestPurchase) {
    auto& s = Cats();
    Store(keys::CatCoins, 5000);
    Open();
    s.SelectCharacter(1);
    s.BuyButton();
    Run(1.0f);
    s.SelectCharacter(2);
    s.BuyButton();
    // 2.2 s after the first purchase but 1.2 s after the second. The hide due from the first one
    // at 1.5 s must have been replaced.
    Run(1.2f);
    EXPECT_TRUE(Shown("Screen/Congrats"));
    Run(0.4f);
    EXPECT_FALSE(Shown("Screen/Congrats"));
}

TEST_F(SelectionTest, TheFreeTryAsksForAVideoOnlineAndTheRewardOwnsAndChoosesTheCatThenShown) {
    auto& s = Cats();
    Open();
    s.SelectCharacter(4);
    s.TryForFreeButtonRewarded(); // no ad manager in the scene: nothing
    auto* ads = AddFakeAds();
    Close();
    Open();
    // Opening goes back to cat 0, so cat 4 has to be shown again before the button is pressed.
    s.SelectCharacter(4);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    s.TryForFreeButtonRewarded();
    EXPECT_EQ(ads->rewarded, 0);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    s.TryForFreeButtonRewarded();
    ASSERT_EQ(ads->rewarded, 1);
    EXPECT_EQ(Stored("PlayerCat4"), 0);
    s.SelectCharacter(5); // the player browses on while the video plays
    // The reward goes to the cat on screen when it arrives, here 5, not to cat 4 that was shown
    // when the video was asked for. Unlike a purchase, it also stores the cat as the choice.
    ads->pendingReward();
    EXPECT_EQ(Stored("PlayerCat5"), 1);
    EXPECT_EQ(Stored(keys::PlayerCat), 5);
    EXPECT_TRUE(Shown("Screen/Select"));
}

TEST_F(SelectionTest, ClosingPutsTheStoredOwnedChoiceOnTheMaterialsNotTheLastCatBrowsed) {
    auto& s = Cats();
    Store("PlayerCat2", 1);
    Store(keys::PlayerCat, 2);
    Open();
    s.SelectCharacter(6); // locked
    // Browsing puts even a locked cat's texture on the shared materials. Closing has to undo that,
    // or the game would go on with a cat the player does not own.
    EXPECT_EQ(Tex("CatMat"), "tex6");
    Close();
    EXPECT_EQ(Tex("CatMat"), "tex2");
    EXPECT_EQ(Tex("CatMatCustom", "_EmissionMap"), "tex2");
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(models[6]->activeSelf());
    // A stored choice that is not owned (or not in the row) falls back to the first cat.
    for (int chosen : {6, 42, -3}) {
        Store(keys::PlayerCat, chosen);
        Open();
        // Moves the materials off tex0, so the check below proves that closing put it back and
        // that it was not simply left from opening.
        s.SelectCharacter(5);
        Close();
        EXPECT_EQ(Tex("CatMat"), "tex0") << chosen;
    }
}

TEST_F(SelectionTest, SelectingStoresTheChoiceAfterMenuSlotThree) {
    auto& s = Cats();
    Store("PlayerCat3", 1);
    Open();
    s.SelectCharacter(3);
    // With no ad manager in the scene the choice is still stored. Below, a second press with a
    // manager present asks for the ad exactly once.
    s.SelectBtn();
    EXPECT_EQ(Stored(keys::PlayerCat), 3);
    auto* ads = AddFakeAds();
    Run(0.05f);
    s.SelectBtn();
    EXPECT_EQ(ads->third, 1);
}

TEST_F(SelectionTest, TheShowcaseRunsOncePerInstallationAndStopsWhenTheScreenCloses) {
    auto& s = Cats(3);
    // Cats() marks the showcase as already seen; this takes that back so it can run.
    engine::Prefs::SetInt(keys::FirstSelection, 0);
    Open();
    // Stored when the showcase begins, not when it ends, so one that is interrupted does not come
    // back at the next opening.
    EXPECT_EQ(Stored(keys::FirstSelection), 1);
    EXPECT_FALSE(Shown("Screen/Content"));
    EXPECT_FALSE(s.player->activeSelf());
    EXPECT_TRUE(models[0]->activeSelf());
    // Just past the 0.7 s that each cat is shown, so the second cat is up.
    Run(0.75f);
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    Close(); // mid-showcase
    // Longer than the rest of the showcase would need. The index staying at 1 proves that its
    // timer stopped with the screen.
    Run(3);
    EXPECT_EQ(s.curCat, 1);
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_FALSE(Shown("Screen/Content"));
    Open(); // straight to the selection
    EXPECT_TRUE(Shown("Screen/Content"));
    EXPECT_EQ(s.curCat, 1);
}

TEST_F(SelectionTest, TheShowcaseShowsEachCatForSevenTenthsThenStartsTheSelection) {
    auto& s = Cats(3);
    engine::Prefs::SetInt(keys::FirstSelection, 0);
    Open();
    // Two cats take 2 x 0.7 = 1.4 s, so the third is showing at 1.45 s. At 2.15 s the third turn,
    // which ends at 2.1 s, is over and the index equals the number of cats.
    Run(1.45f);
    EXPECT_TRUE(models[2]->activeSelf());
    EXPECT_FALSE(Shown("Screen/Content"));
    Run(0.7f);
    EXPECT_TRUE(Shown("Screen/Content"));
    EXPECT_TRUE(s.player->activeSelf());
    EXPECT_EQ(s.curCat, 3);
}

TEST_F(SelectionTest, TheGrannyScreenIsTheTwinWithItsOwnKeysMaterialAndCoins) {
    auto& s = Grannies();
    Store(keys::CatCoins, 800);
    auto* ads = AddFakeAds();
    Run(0.05f);
    Open();
    EXPECT_TRUE(s.coinsHolder->activeSelf());
    EXPECT_EQ(Stored("PlayerGranny0"), 1);
    EXPECT_EQ(Stored(keys::FirstSelection), 0); // no showcase
    // Set after opening and still valid, since the price is taken when a character is shown or
    // bought.
    s.prices = {0, 800};
    s.SelectCharacter(1);
    s.BuyButton();
    EXPECT_EQ(Stored("PlayerGranny1"), 1);
    EXPECT_EQ(Stored("PlayerCat1"), 0);
    EXPECT_EQ(Tex("GrannyMat"), "tex1");
    s.SelectBtn();
    // Selecting a granny does not ask for the ad that selecting a cat does.
    EXPECT_EQ(ads->third, 0);
    EXPECT_EQ(Stored(keys::PlayerGranny), 1);
    s.SelectCharacter(3);
    // Granny 3 was only browsed and is locked, so closing must return to the chosen and owned
    // granny 1.
    Close();
    EXPECT_FALSE(s.coinsHolder->activeSelf());
    EXPECT_EQ(Tex("GrannyMat"), "tex1");
}

TEST_F(SelectionTest, TheGameStartPutsTheStoredOwnedCharacterOnTheMaterials) {
    struct Case {
        int chosen, owned;
        const char* look;
    } cases[] = {{2, 1, "c2"}, {2, 0, "c0"}, {9, 1, "c0"}, {0, 0, "c0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Store(keys::PlayerCat, c.chosen);
        Store(keys::Indexed(keys::PlayerCat, c.chosen).c_str(), c.owned);
        auto* o = world.CreateObject("Looks");
        // Inactive while the fields are filled in; activating the object below is what applies the
        // look.
        o->SetActive(false);
        auto* look = o->AddComponent<game::CharacterLook>();
        look->key = keys::PlayerCat;
        look->textures = {"c0", "c1", "c2"};
        look->materials = {"CatMat", "CatMatOutdoor"};
        look->properties = {"_MainTex", "_EmissionMap"};
        o->SetActive(true);
        EXPECT_EQ(Tex("CatMat"), c.look);
        EXPECT_EQ(Tex("CatMatOutdoor", "_EmissionMap"), c.look);
        world.Destroy(o);
        Run(0.05f);
    }
}

TEST_F(SelectionTest, TheSkinChangerPutsTheChosenSkinOnTheCatMaterialOnlyWhenAsked) {
    // The manager of the menu that SetUp has loaded.
    auto& gm = Gm();
    gm.catMat = "CatMat";
    gm.CatTex = {"s0", "s1", "s2"};
    for (int i = 0; i < 3; ++i) gm.SkinsFlare.push_back(Make("Flare" + std::to_string(i), nullptr, false));
    gm.changeskinBtn = Make("Change", nullptr, false);
    gm.SelectSkin(2);
    EXPECT_TRUE(gm.SkinsFlare[2]->activeSelf());
    EXPECT_FALSE(gm.SkinsFlare[0]->activeSelf());
    EXPECT_TRUE(gm.changeskinBtn->activeSelf());
    // Selecting lights the flare and offers the button, but the material stays untouched until
    // ChangeSkin is called.
    EXPECT_EQ(Tex("CatMat"), "");
    gm.ChangeSkin();
    EXPECT_EQ(Tex("CatMat"), "s2");
    // The skin goes into the emission slot as well, so both slots show the same picture.
    EXPECT_EQ(Tex("CatMat", "_EmissionMap"), "s2");
    gm.SelectSkin(7); // no such skin: the material keeps what it has
    gm.ChangeSkin();
    EXPECT_EQ(Tex("CatMat"), "s2");
}
